// The dconf helper and store against the real dconf tool and service on a private session bus;
// every value is read back with the tool itself.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "proxy/dconfhelper.h"
#include "proxy/dconfproxysettings.h"
#include "tests/proxy/proxytestsupport.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"

using nrv::DConfHelper;
using nrv::DConfProxySettings;
using nrv::test::CapturedLog;
using nrvtest::shellWord;
using nrvtest::run;

namespace {

// An unset key makes the tool print nothing, so an empty result here means "not set", while a
// stored empty string comes back as two quotes and a line feed.
std::string dconfRead(const std::string& key) { return run("dconf read " + shellWord(key)); }

// The value must be GVariant text with its own quotes, such as 'auto' for a string. A failed
// assertion leaves only this function; the calling test records the failure and goes on.
void dconfWrite(const std::string& key, const std::string& gvariant) {
    ASSERT_EQ(system(("dconf write " + shellWord(key) + " " + shellWord(gvariant)).c_str()), 0);
}

const char* const kKey = "/system/proxy/http/host";

TEST(DConfSession, StringsWithQuotesBackslashesAndShellCharactersRoundTrip) {
    CapturedLog log;
    nrvtest::ScratchDir dir("dconf");
    // This file comes into being only if a shell runs the commands embedded in one of the values
    // below, so its absence at the end shows that the value was passed as plain text.
    const std::string canary = dir.file("canary");
    struct Case {
        std::string value;
        std::string printed;  // as the tool itself prints it back
    };
    const Case cases[] = {
        {"proxy.example.org", "'proxy.example.org'\n"},
        {"it's", "\"it's\"\n"},
        {"say \"hi\"", "'say \"hi\"'\n"},
        {"back\\slash", "'back\\\\slash'\n"},
        {"two\nlines", "'two\\nlines'\n"},
        {"\xc3\xa9t\xc3\xa9", "'\xc3\xa9t\xc3\xa9'\n"},
        {"$(touch " + canary + "); `touch " + canary + "` & | >x", ""},
        {"", "''\n"},
    };
    DConfHelper helper(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(helper.writeStringKey(kKey, c.value));
        // The value with the canary path has no fixed printed form and is checked through the
        // helper alone. The empty string is still compared, since its printed form is not empty.
        if (!c.printed.empty()) {
            EXPECT_EQ(dconfRead(kKey), c.printed);
        }
        // The old content proves that the read assigns its result; for the empty value an
        // untouched empty string would look like success.
        std::string back = "stale";
        ASSERT_TRUE(helper.readStringKey(kKey, back));
        EXPECT_EQ(back, c.value);
    }
    EXPECT_FALSE(nrvtest::pathExists(canary));
    EXPECT_TRUE(log.errors().empty());
}

TEST(DConfSession, ListsRoundTripAndAnEmptyListIsTyped) {
    DConfHelper helper(nullptr);
    const std::string key = "/system/proxy/ignore-hosts";
    // The items hold the characters that could break the list apart: a comma, both kinds of quote
    // and a backslash.
    const std::vector<std::string> hosts = {"localhost", "it's", "a,b", "back\\slash", "say \"hi\""};
    ASSERT_TRUE(helper.writeStringArray(key, hosts));
    EXPECT_EQ(dconfRead(key), "['localhost', \"it's\", 'a,b', 'back\\\\slash', 'say \"hi\"']\n");
    std::vector<std::string> back = {"stale"};
    ASSERT_TRUE(helper.readStringArray(key, back));
    EXPECT_EQ(back, hosts);

    // An empty list has no element to take a type from, so it must be written with the "@as"
    // annotation for an array of strings.
    ASSERT_TRUE(helper.writeStringArray(key, {}));
    EXPECT_EQ(dconfRead(key), "@as []\n");
    back = {"stale"};
    ASSERT_TRUE(helper.readStringArray(key, back));
    EXPECT_TRUE(back.empty());
}

TEST(DConfSession, UnsetKeysReadAsEmptyValues) {
    DConfHelper helper(nullptr);
    std::string text = "stale";
    std::vector<std::string> list = {"stale"};
    // An unset key counts as a successful read of an empty value, not as a failure, and the old
    // content must go.
    EXPECT_TRUE(helper.readStringKey("/system/proxy/autoconfig-url", text));
    EXPECT_EQ(text, "");
    text = "stale";
    EXPECT_TRUE(helper.readIntKeyAsString("/system/proxy/http/port", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(helper.readStringArray("/system/proxy/ignore-hosts", list));
    EXPECT_TRUE(list.empty());
}

TEST(DConfSession, IntegersThatAreNotPlainDigitsAreRefusedBeforeTheTool) {
    CapturedLog log;
    DConfHelper helper(nullptr);
    const std::string key = "/system/proxy/http/port";
    // Each character has to be a digit: a sign, an empty text, a trailing space and a letter are
    // all refused.
    for (const char* value : {"-1", "", "80 ", "8o"}) {
        SCOPED_TRACE(value);
        log.mark();
        EXPECT_FALSE(helper.writeIntKeyAsString(key, value));
        EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + "The value provided to write to '" + key +
                                 "' was not an integer value!"));
        // Nothing may have reached the database, which needs the key to be unset when the test
        // starts.
        EXPECT_EQ(dconfRead(key), "");
    }
    EXPECT_TRUE(helper.writeIntKeyAsString(key, "3128"));
    EXPECT_EQ(dconfRead(key), "3128\n");
}

TEST(DConfSession, BlankKeysAndAToolFailureAreReported) {
    CapturedLog log;
    DConfHelper helper(nullptr);
    std::string value;
    EXPECT_FALSE(helper.readRawKey(" ", value));
    EXPECT_FALSE(helper.writeRawKey("", "'x'"));
    EXPECT_FALSE(helper.resetKey("\t"));
    // The tool refuses a key that ends with "/".
    EXPECT_FALSE(helper.writeStringKey("/system/proxy/", "x"));
    const std::vector<std::string> errors = log.errors();
    // errors() lists the messages without the severity prefix that contains() needs elsewhere, so
    // these are compared as whole lines.
    const std::vector<std::string> expected = {
        "No key path was specified while trying to read a dconf key!",
        "No key path was specified while trying to write a dconf key!",
        "No key path was specified while trying to reset a dconf key!",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << line;
    }
    bool codeLine = false;
    for (const std::string& line : errors) {
        // Searching backwards from position 0 can match only at the start of the line, so the
        // error code after the prefix is left open.
        codeLine = codeLine || line.rfind("Unable to write a dconf key/value pair!  (Error code : ", 0) == 0;
    }
    EXPECT_TRUE(codeLine);
}

TEST(DConfSession, EveryProxyTypeRoundTripsThroughTheModeAndUrl) {
    DConfProxySettings store(nullptr);
    ASSERT_TRUE(store.isAvailable());
    struct Case {
        int type;
        const char* url;  // written after the type, when not null
        const char* mode;
    };
    // The rows build on each other, as the store keeps its keys between them. Types 1 and 3 share
    // the mode 'auto' and are told apart by whether a URL is stored, so the fourth row passes only
    // if setting type 1 drops the URL of the third.
    const Case cases[] = {
        {0, nullptr, "'none'\n"},
        {2, nullptr, "'manual'\n"},
        {3, "http://wpad.example.org/proxy.pac", "'auto'\n"},
        {1, nullptr, "'auto'\n"},  // after a URL: autodetect must still read back as 1
        {3, "http://wpad.example.org/it's.pac", "'auto'\n"},
        {0, nullptr, "'none'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(store.setProxyType(c.type));
        if (c.url != nullptr) {
            ASSERT_TRUE(store.setAutomaticProxyUrl(c.url));
        }
        EXPECT_EQ(dconfRead("/system/proxy/mode"), c.mode);
        EXPECT_EQ(store.getProxyType(), c.type);
        if (c.url != nullptr) {
            std::string url;
            ASSERT_TRUE(store.getAutomaticProxyUrl(url));
            EXPECT_EQ(url, c.url);
        }
    }
    // Type 0 in the last row left the URL in place; only the mode changed.
    EXPECT_EQ(dconfRead("/system/proxy/autoconfig-url"), "\"http://wpad.example.org/it's.pac\"\n");
    // Going to autodetect, by contrast, unsets the URL key altogether.
    ASSERT_TRUE(store.setProxyType(1));
    EXPECT_EQ(dconfRead("/system/proxy/autoconfig-url"), "");
}

TEST(DConfSession, ModesTheStoreDoesNotKnowReadAsUnknown) {
    CapturedLog log;
    DConfProxySettings store(nullptr);
    // The inner quotes belong to the GVariant text. Modes must match exactly: 'Manual' differs in
    // case, and 'automatic' merely begins like 'auto'.
    for (const char* mode : {"'Manual'", "''", "'automatic'"}) {
        SCOPED_TRACE(mode);
        dconfWrite("/system/proxy/mode", mode);
        log.mark();
        EXPECT_EQ(store.getProxyType(), -1);
        EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) +
                                 "Unable to determine the current proxy type for DConf!"));
    }
    EXPECT_FALSE(store.setProxyType(4));
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + "Unknown proxy type of '4'!"));
    // The refused type 4 leaves the mode as the last round of the loop wrote it.
    EXPECT_EQ(dconfRead("/system/proxy/mode"), "'automatic'\n");
}

TEST(DConfSession, ServerAndPortGoToTheHttpAndHttpsKeys) {
    CapturedLog log;
    DConfProxySettings store(nullptr);
    // Needs a database where the port was never written. The integer test above leaves 3128 in the
    // same key, so the two cannot run one after the other on a shared database.
    int port = 7;
    ASSERT_TRUE(store.getProxyPort(port));
    EXPECT_EQ(port, 0);  // never set

    EXPECT_FALSE(store.setProxyPort(-1));
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + "The proxy port cannot be set less than 0!"));
    EXPECT_EQ(dconfRead("/system/proxy/http/port"), "");
    // One call fills both the http and the https key, which is why each is read back separately.
    ASSERT_TRUE(store.setProxyPort(3128));
    EXPECT_EQ(dconfRead("/system/proxy/http/port"), "3128\n");
    EXPECT_EQ(dconfRead("/system/proxy/https/port"), "3128\n");
    ASSERT_TRUE(store.getProxyPort(port));
    EXPECT_EQ(port, 3128);

    ASSERT_TRUE(store.setProxyServerAddress("proxy.example.org"));
    EXPECT_EQ(dconfRead("/system/proxy/http/host"), "'proxy.example.org'\n");
    EXPECT_EQ(dconfRead("/system/proxy/https/host"), "'proxy.example.org'\n");
    std::string host;
    ASSERT_TRUE(store.getProxyServerAddress(host));
    EXPECT_EQ(host, "proxy.example.org");

    ASSERT_TRUE(store.resetProxyServerAddress());
    ASSERT_TRUE(store.resetProxyPort());
    // The two outputs are joined so that one comparison fails if either https key is still set.
    EXPECT_EQ(dconfRead("/system/proxy/https/host") + dconfRead("/system/proxy/https/port"), "");

    std::string name;
    // This store reports failure for user names and passwords instead of pretending to have
    // handled them.
    EXPECT_FALSE(store.getProxyUsername(name));
    EXPECT_FALSE(store.setProxyPassword("secret"));
}

}  // namespace
