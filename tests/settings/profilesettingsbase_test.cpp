/*
 * Feeds a profile settings store through its setters and reads each value back through the
 * matching getter, so the returned verdict and the state left behind are both checked. A refused
 * value leaves the earlier one in place, except for a pre-shared key of the wrong length, which
 * also drops the key held. Store and session are new for each test but live through all its steps,
 * so the rows of a table build on the rows before them and can't be reordered freely. The session
 * matters where the store borrows its DPSK.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "settings/profilesettingsbase.h"
#include "tests/support/scratchdir.h"
#include "util/blobobject.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

namespace {

using nrv::ProfileSettingsBase;

std::string bytesOf(nrv::BlobObject* blob)
{
    char* bytes = nullptr;
    unsigned int length = 0;
    if (blob == nullptr || !blob->get(&bytes, length)) {
        return "<none>";
    }
    std::string text(bytes, length);
    std::free(bytes);
    return text;
}

class ProfileSettingsTest : public ::testing::Test {
protected:
    // Declared before the store, which keeps working with its address: members are destroyed in
    // reverse order, so the store goes first while the session still exists.
    nrv::RuntimeData session;
    ProfileSettingsBase settings{&session};
};

TEST_F(ProfileSettingsTest, PreSharedKeysAreEightToSixtyThreeBytes)
{
    struct Case { std::string text; bool stored; };
    const Case cases[] = {{std::string(7, 'k'), false}, {std::string(8, 'k'), true},
                          {std::string(63, 'k'), true}, {std::string(64, 'k'), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(settings.setPsk(c.text), c.stored);
        // A refused key leaves no key at all behind.
        EXPECT_EQ(bytesOf(settings.getPsk()), c.stored ? c.text : "<none>");
    }
    ASSERT_TRUE(settings.setPsk("keep-this-key"));
    EXPECT_FALSE(settings.setPsk("  \t"));  // blank: the key held stays
    EXPECT_EQ(bytesOf(settings.getPsk()), "keep-this-key");
}

TEST_F(ProfileSettingsTest, TheSessionDpskIsBorrowedAndNeverFreedHere)
{
    // The placeholder is itself 7 bytes long, too short to pass as a literal key, so its later
    // acceptance shows that it was replaced by the session's key.
    EXPECT_FALSE(settings.setPsk("${DPSK}"));  // no DPSK in the session
    auto* dpsk = new nrv::BlobObject();
    ASSERT_TRUE(dpsk->set("dpsk-value-123", 14));
    session.setDpsk(dpsk);
    ASSERT_TRUE(settings.setPsk("${DPSK}"));
    // Compares pointers, not bytes: the store hands out the session's own object rather than a
    // copy.
    EXPECT_EQ(settings.getPsk(), dpsk);
    // Replacing the key and clearing the store are two separate ways to let go of a borrowed key,
    // so the session's blob is read again after each.
    ASSERT_TRUE(settings.setPsk("a-literal-key"));
    EXPECT_EQ(bytesOf(dpsk), "dpsk-value-123");  // still alive, still the session's
    ASSERT_TRUE(settings.setPsk("${DPSK}"));
    settings.clear();
    EXPECT_EQ(settings.getPsk(), nullptr);
    EXPECT_EQ(bytesOf(session.getDpsk()), "dpsk-value-123");
}

TEST_F(ProfileSettingsTest, AStoredKeyIsMaskedInTheLog)
{
    nrvtest::ScratchDir scratch("profilesettings");
    session.setLoggerPathAndFilename(scratch.file("log"));
    ASSERT_TRUE(session.createLogger());
    // Storing the key is the only step here that can tell the logger about it, so it has to come
    // before the line that contains it.
    ASSERT_TRUE(settings.setPsk("Corp-PSK-4711"));
    nrv::Logger::getInstance()->logInfo("about to write Corp-PSK-4711");
    std::string log;
    for (const std::string& line : nrv::Logger::getInstance()->getLogLines()) {
        log += line + "\n";
    }
    // The absence alone would also hold for an empty log; the next check shows that the line was
    // written and that just the key in it was replaced.
    EXPECT_EQ(log.find("Corp-PSK-4711"), std::string::npos);
    EXPECT_NE(log.find("about to write [PSK]"), std::string::npos);
}

TEST_F(ProfileSettingsTest, MethodsAreReadFromNumbersAndNames)
{
    // Holds a setter and its getter as functions, so that one table can cover the outer, PEAP and
    // TTLS methods.
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> set;
        std::function<std::uint32_t()> get;
        const char* text;
        bool stored;
        std::uint32_t code;
    };
    auto outer = [this](const std::string& t) { return settings.setOuterEapMethod(t); };
    auto outerGet = [this] { return settings.getOuterEapMethod(); };
    auto peap = [this](const std::string& t) { return settings.setPeapInnerMethod(t); };
    auto peapGet = [this] { return settings.getPeapInnerMethod(); };
    auto ttls = [this](const std::string& t) { return settings.setTtlsInnerMethod(t); };
    auto ttlsGet = [this] { return settings.getTtlsInnerMethod(); };
    // On a refused row the code is what the store held before: the value of the last accepted row,
    // or the initial one, as with PEAP "2" reading back 1. Names match in any case ("PeAp" gives
    // 1). A stored code isn't necessarily accepted as a number: PEAP "tls" stores 2 and TTLS
    // "mschapv2" stores 4, yet "2" and "4" are refused there.
    const Case cases[] = {
        {"outer", outer, outerGet, "TTLS", true, 60}, {"outer", outer, outerGet, "4", true, 4},
        {"outer", outer, outerGet, "sim", false, 4},  {"outer", outer, outerGet, "70", false, 4},
        {"outer", outer, outerGet, "PeAp", true, 1},  {"outer", outer, outerGet, "tls", true, 3},
        {"outer", outer, outerGet, "", false, 3},
        {"peap", peap, peapGet, "2", false, 1},       {"peap", peap, peapGet, "tls", true, 2},
        {"peap", peap, peapGet, "1", true, 1},        {"peap", peap, peapGet, "GTC", false, 1},
        {"ttls", ttls, ttlsGet, "mschapv2", true, 4}, {"ttls", ttls, ttlsGet, "4", false, 4},
        {"ttls", ttls, ttlsGet, "chap", true, 2},     {"ttls", ttls, ttlsGet, " ", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.text);
        EXPECT_EQ(c.set(c.text), c.stored);
        EXPECT_EQ(c.get(), c.code);
    }
}

TEST_F(ProfileSettingsTest, FlagsNumbersAndListsFollowTheirChecks)
{
    // "2" is a valid flag that reads back as false, while "yes" is refused. The flag is set to
    // true before that refusal, so a reset to false would show.
    EXPECT_TRUE(settings.setValidateServerCert("2"));
    EXPECT_FALSE(settings.getValidateServerCert());
    EXPECT_TRUE(settings.setValidateServerCert("1"));
    EXPECT_FALSE(settings.setValidateServerCert("yes"));
    EXPECT_TRUE(settings.getValidateServerCert());

    EXPECT_TRUE(settings.setAuthenticationPeriod("30"));
    EXPECT_FALSE(settings.setAuthenticationPeriod("-5"));
    EXPECT_EQ(settings.getAuthenticationPeriod(), 30);

    struct Case { const char* enable; const char* value; bool ok; const char* stored; };
    // The accepted range runs from 5 to 1400, with 4 and 1401 just outside. With enable "0" the
    // number isn't checked: 9999 is accepted and the stored value becomes empty. An enable of "y"
    // is refused even with a good number, and 99999999999, too large for 32 bits, leaves the 5 in
    // place.
    const Case ttl[] = {{"1", "1400", true, "1400"}, {"1", "1401", false, "1400"}, {"1", "4", false, "1400"},
                        {"1", "x", false, "1400"},   {"0", "9999", true, ""},      {"1", "5", true, "5"},
                        {"y", "5", false, "5"},      {"1", "99999999999", false, "5"}};
    for (const Case& c : ttl) {
        SCOPED_TRACE(std::string("ttl ") + c.enable + " " + c.value);
        EXPECT_EQ(settings.setWirelessPmkCacheTtl(c.enable, c.value), c.ok);
        EXPECT_EQ(settings.getWirelessPmkCacheTtl(), c.stored);
    }
    // Here a blank value with enable "1" is accepted and empties the 255 stored before, whereas 0
    // and 256 are refused.
    const Case size[] = {{"1", "0", false, ""}, {"1", "255", true, "255"}, {"1", "256", false, "255"},
                         {"1", "  ", true, ""}};
    for (const Case& c : size) {
        SCOPED_TRACE(std::string("size ") + c.value);
        EXPECT_EQ(settings.setWirelessPmkCacheSize(c.enable, c.value), c.ok);
        EXPECT_EQ(settings.getWirelessPmkCacheSize(), c.stored);
    }
    EXPECT_TRUE(settings.setConnectToServers("1", "radius.example.test"));
    EXPECT_TRUE(settings.getEnableConnectToServers());
    // A blank server list switches the check off although the enable flag is "1".
    EXPECT_TRUE(settings.setConnectToServers("1", "  "));
    EXPECT_FALSE(settings.getEnableConnectToServers());
}

TEST_F(ProfileSettingsTest, OuterIdentityAndHiddenState)
{
    EXPECT_TRUE(settings.setOuterIdentity("1", "anonymous@example.test"));
    EXPECT_EQ(settings.getOuterIdentity(), "anonymous@example.test");
    // An unknown enable value keeps the identity, while "0" is accepted and empties it, whatever
    // text comes with it.
    EXPECT_FALSE(settings.setOuterIdentity("2", "other"));
    EXPECT_EQ(settings.getOuterIdentity(), "anonymous@example.test");
    EXPECT_TRUE(settings.setOuterIdentity("0", "ignored"));
    EXPECT_EQ(settings.getOuterIdentity(), "");
    EXPECT_TRUE(settings.setOuterIdentity("1", ""));
    EXPECT_EQ(settings.getOuterIdentity(), "");

    ASSERT_TRUE(settings.setSsid("CorpNet"));
    // Setting a name says nothing about visibility, so the state stays unknown until the flag is
    // given.
    EXPECT_EQ(settings.getSsid().getIsHidden(), nrv::SSID_HIDDEN_UNKNOWN);
    EXPECT_TRUE(settings.setIsHiddenNetwork("1"));
    EXPECT_EQ(settings.getSsid().getIsHidden(), nrv::SSID_HIDDEN_YES);
    EXPECT_FALSE(settings.setIsHiddenNetwork("true"));
    EXPECT_FALSE(settings.setSsid(" "));
    EXPECT_FALSE(settings.setSsid(nrv::SsidData()));
    EXPECT_EQ(settings.getSsid().getSsidAsString(), "CorpNet");
}

TEST_F(ProfileSettingsTest, NetworkKeysAreDeobfuscated)
{
    nrv::Encoder encoder;
    // The encoder returns a buffer to be released with free(), hence the deleter in place of
    // delete.
    std::unique_ptr<char, decltype(&std::free)> hidden(encoder.nrvCompoundObfuscate("wep-key-1"), &std::free);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(settings.setNetworkKey(hidden.get()));
    EXPECT_EQ(settings.getNetworkKey(), "wep-key-1");
    EXPECT_FALSE(settings.setNetworkKey("abc"));  // not an obfuscated text
    EXPECT_FALSE(settings.setNetworkKey(""));
    EXPECT_EQ(settings.getNetworkKey(), "wep-key-1");
}

TEST_F(ProfileSettingsTest, ClearGoesBackToTheValuesOfANewStore)
{
    // The values set first differ from the initial ones, so clearing has something to undo: "TLS"
    // stores 3, and the method must read 1 again afterwards.
    ASSERT_TRUE(settings.setPsk("first-network-key"));
    ASSERT_TRUE(settings.setOuterEapMethod("TLS"));
    ASSERT_TRUE(settings.setSsid("First"));
    ASSERT_TRUE(settings.addRootCaThumbprint("AB:CD"));
    settings.clear();
    EXPECT_EQ(settings.getPsk(), nullptr);
    EXPECT_EQ(settings.getOuterEapMethod(), 1u);
    EXPECT_TRUE(settings.getSsid().isEmpty());
    EXPECT_TRUE(settings.getRootCaThumbprints().empty());
    EXPECT_TRUE(settings.getPeapFastReconnect());
    EXPECT_EQ(settings.getWirelessPmkCaching(), -1);
}

}  // namespace
