// The HTTP proxy setting over all three real stores together: dconf and gconfd-2 on a private
// session bus, and Firefox profiles in the bed's private home.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/settingelement.h"
#include "proxy/httpproxysetting.h"
#include "settings/settingresults.h"
#include "tests/proxy/proxytestsupport.h"
#include "tests/util/capturedlog.h"

using nrv::HttpProxySetting;
using nrv::SettingElement;
using nrv::test::CapturedLog;
using nrvtest::FirefoxHome;
using nrvtest::readFile;
using nrvtest::run;

namespace {

// Error lines are expected in full, prefix included, so a message logged at another level does not
// satisfy these tests.
const std::string kError = nrv::test::kErrorPrefix;

// Gives each test two Firefox profiles that start in different states: the first has no proxy
// preference and the second has type 5, which no case here asks for. A store that is skipped by a
// fix therefore shows up in the check that follows.
class HttpProxySession : public ::testing::Test {
protected:
    // One profile path is relative and the other absolute, so both ways of finding a profile are
    // exercised. The order of prefs matters to the tests: index 0 is a.default and index 1 is b.
    void SetUp() override {
        home.profilesIni("[Profile0]\nName=a\nIsRelative=1\nPath=a.default\n\n"
                         "[Profile1]\nName=b\nIsRelative=0\nPath=" + home.dir.path() + "/b\n\n"
                         "[General]\nStartWithLastProfile=1\n");
        prefs = {home.prefs("a.default", "user_pref(\"browser.a\", 1);\n"),
                 home.prefs(home.dir.path() + "/b", "user_pref(\"network.proxy.type\", 5);\n")};
    }
    // A new handler, as the handler cache makes one for every check after a settled result.
    std::unique_ptr<HttpProxySetting> handler(const std::string& required, const std::string& additional) {
        // Handlers receive the address of this one member, and each call rewrites it. Finish with
        // a handler before asking for one with other values.
        setting.mId = HttpProxySetting::SETTING_ID;
        setting.mRequiredValue = required;
        setting.mAdditionalValue = additional;
        return std::unique_ptr<HttpProxySetting>(new HttpProxySetting(nullptr, &setting));
    }
    // The stores' own view, read with their own tools.
    std::string stored() {
        // The order of these reads fixes the order of lines in the expected strings. dconf prints
        // nothing for an unset key, so that key's line is simply absent, while gconftool-2 reports
        // it in words, which the redirect brings into the output. dconf puts quotes around strings
        // and GConf does not.
        return run("dconf read /system/proxy/mode; dconf read /system/proxy/http/host; dconf read "
                   "/system/proxy/http/port; dconf read /system/proxy/autoconfig-url; gconftool-2 --get "
                   "/system/http_proxy/use_http_proxy /system/http_proxy/host /system/http_proxy/port 2>&1");
    }

    // Declared first so that HOME already points at the private directory when the other members
    // are built, and still does while they are destroyed.
    FirefoxHome home;
    std::vector<std::string> prefs;
    SettingElement setting;
    CapturedLog log;
};

// The rows run one after another on the same stores, each starting from what the row before left
// behind. Neighbouring rows must therefore differ, or the first check of a row would answer OK
// instead of NEEDS_FIX.
TEST_F(HttpProxySession, EveryTypeIsFixedInAllStoresAndThenChecksOk) {
    struct Case {
        const char* required;
        const char* additional;
        const char* firefoxType;
        const char* firefoxHost;  // expected line fragment, when not null
    };
    // The setting and Firefox number the types differently: 2 becomes 1, 1 becomes 4, 3 becomes 2,
    // and 0 stays 0. The server rows also pin the port rules: no colon gives port 80, while a
    // colon with nothing after it gives port 0. The apostrophes must come through each store's
    // quoting unchanged.
    const Case cases[] = {
        {"2", "proxy.example.org:3128", "1", "\"network.proxy.http_port\", 3128"},
        {"1", "", "4", nullptr},
        {"3", "http://wpad.example.org/proxy.pac", "2", "\"http://wpad.example.org/proxy.pac\""},
        {"0", "", "0", nullptr},
        {"2", "proxy.example.org", "1", "\"network.proxy.ssl_port\", 80"},
        {"2", "it's.example.org:8080", "1", "\"network.proxy.http\", \"it's.example.org\""},
        {"3", "https://wpad.example.org/it's.pac", "2", "\"https://wpad.example.org/it's.pac\""},
        {"2", "proxy.example.org:", "1", "\"network.proxy.http_port\", 0"},
        {"1", "", "4", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.required) + " " + c.additional);
        // Check, fix and check again each use a handler of their own, so the last answer has to
        // come from the stores and not from anything a handler remembered.
        EXPECT_EQ(handler(c.required, c.additional)->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
        EXPECT_EQ(handler(c.required, c.additional)->fixSetting(), nrv::SETTING_RESULT_FIXED);
        EXPECT_EQ(handler(c.required, c.additional)->settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK) << stored();
        for (const std::string& file : prefs) {
            const std::string text = readFile(file);
            // The closing bracket is part of the search, so type 1 cannot be mistaken for a longer
            // number that begins with 1.
            EXPECT_NE(text.find(std::string("\"network.proxy.type\", ") + c.firefoxType + ");"), std::string::npos);
            if (c.firefoxHost != nullptr) {
                EXPECT_NE(text.find(c.firefoxHost), std::string::npos) << text;
            }
        }
    }
    // The last row sets 'auto'. The dconf host and port 0 are left from the row before it,
    // "proxy.example.org:". The autoconfig-url has no line because it is unset again, and GConf
    // has lost its host, so the URL of the earlier row with type 3 is gone from both.
    EXPECT_EQ(stored(), "'auto'\n'proxy.example.org'\n0\ntrue\nNo value set for `/system/http_proxy/host'\n0\n");
    EXPECT_TRUE(log.linesWith(nrv::test::kWarningPrefix).empty());
}

TEST_F(HttpProxySession, SettingValuesThatCannotBeApplied) {
    // A blank required value counts as missing and is turned down by the check itself, before any
    // store matters.
    EXPECT_EQ(handler(" ", "")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_INVALID);
    EXPECT_TRUE(log.contains(kError + "Setting 80028 doesn't have a required value, but one is required!"));
    EXPECT_TRUE(log.contains(kError + "The setting data provided is invalid for configuring the HTTP proxy on this "
                                      "device!"));

    log.mark();
    // An unknown number passes the check as an ordinary mismatch. Only the fix, which has to
    // choose a type to write, turns it down.
    EXPECT_EQ(handler("7", "")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(handler("7", "")->fixSetting(), nrv::SETTING_RESULT_INVALID);
    EXPECT_TRUE(log.contains(kError + "Unknown proxy setting of '7'!"));

    // A server value of three pieces (a URL with its scheme and port) or none at all.
    for (const char* server : {"http://proxy.example.org:8080", "  "}) {
        SCOPED_TRACE(server);
        log.mark();
        // A bad server value gives NOT_FIXED, whereas an unknown type gives INVALID. Callers that
        // tell the two apart depend on this.
        EXPECT_EQ(handler("2", server)->fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
        EXPECT_TRUE(log.contains(kError + "The 'additional value' for the HTTP proxy setting was invalid!"));
        EXPECT_EQ(handler("2", server)->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    }
    // Nothing was written: a manual type without its server would cut the desktop off.
    EXPECT_EQ(run("dconf read /system/proxy/mode; gconftool-2 --get /system/http_proxy/use_http_proxy 2>&1"),
              "No value set for `/system/http_proxy/use_http_proxy'\n");

    // Once every store holds a manual proxy, the server value itself is examined.
    ASSERT_EQ(handler("2", "proxy.example.org:3128")->fixSetting(), nrv::SETTING_RESULT_FIXED);
    log.mark();
    // Host and port are the stored ones, yet the value splits at its colons into "http",
    // "//proxy.example.org" and "3128", which is not a host and port. The check answers NEEDS_FIX
    // here, not INVALID.
    EXPECT_EQ(handler("2", "http://proxy.example.org:3128")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_TRUE(log.contains(kError + "The proxy server settings in the configuration file were invalid while "
                                      "verifying the proxy server address and port!"));
}

TEST_F(HttpProxySession, RequiredValuesReadAsTheirLeadingNumber) {
    ASSERT_EQ(handler("2", "proxy.example.org:3128")->fixSetting(), nrv::SETTING_RESULT_FIXED);
    // Text after the number is ignored, so "2 manual" is read as 2.
    EXPECT_EQ(handler("2 manual", "proxy.example.org:3128")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
    // Host names are compared with their case, so a capital letter alone is a mismatch, although
    // DNS would treat both names as equal.
    EXPECT_EQ(handler("2", "Proxy.example.org:3128")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(handler("2", "proxy.example.org:3129")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    // A value without a leading number reads as 0, so "none" switches the proxy off and the next
    // check under "0" agrees.
    ASSERT_EQ(handler("none", "")->fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_EQ(handler("0", "")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);

    ASSERT_EQ(handler("3", "http://wpad.example.org/a.pac")->fixSetting(), nrv::SETTING_RESULT_FIXED);
    // The configuration URL is compared with its case too, host part included.
    EXPECT_EQ(handler("3", "http://WPAD.example.org/a.pac")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
}

TEST_F(HttpProxySession, AProfileBeyondTheFirstWithAnotherServerIsFixed) {
    ASSERT_EQ(handler("2", "proxy.example.org:3128")->fixSetting(), nrv::SETTING_RESULT_FIXED);
    // Establishes that all stores agree, so the NEEDS_FIX further down can only come from the
    // edited profile.
    ASSERT_EQ(handler("2", "proxy.example.org:3128")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
    // Replaces the second profile's whole file. Type and port still match and only the host
    // differs, so a check that stopped at the first profile or compared only types would answer
    // OK. The temporary stream is closed at the end of the statement, so the text is in the file
    // before the next check reads it.
    std::ofstream(prefs[1], std::ios::binary) << "user_pref(\"network.proxy.http\", \"old.example.org\");\n"
                                                 "user_pref(\"network.proxy.http_port\", 3128);\n"
                                                 "user_pref(\"network.proxy.type\", 1);\n";
    EXPECT_EQ(handler("2", "proxy.example.org:3128")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    ASSERT_EQ(handler("2", "proxy.example.org:3128")->fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_EQ(handler("2", "proxy.example.org:3128")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
}

TEST_F(HttpProxySession, AStoreThatRefusesLeavesTheOthersWhollyChangedAndTheFixFails) {
    struct Case {
        const char* required;
        const char* additional;
        const char* desktop;  // what dconf and GConf hold afterwards
    };
    // The rows depend on their order: the second expects host and port 3128 in dconf, and 3128 in
    // GConf, only because the first wrote them.
    const Case cases[] = {
        {"2", "proxy.example.org:3128", "'manual'\n'proxy.example.org'\n3128\ntrue\nproxy.example.org\n3128\n"},
        // GConf keeps the URL in its host key; the server and port stay from the manual proxy.
        {"3", "http://wpad.example.org/proxy.pac",
         "'auto'\n'proxy.example.org'\n3128\n'http://wpad.example.org/proxy.pac'\ntrue\n"
         "http://wpad.example.org/proxy.pac\n3128\n"},
    };
    // The second profile's directory is gone: Firefox refuses every change.
    run("rm -rf " + nrvtest::shellWord(home.dir.path() + "/b"));
    // profiles.ini still names the removed profile, so Firefox counts as present and fails, unlike
    // a machine that has no profiles.ini.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.required) + " " + c.additional);
        log.mark();
        EXPECT_EQ(handler(c.required, c.additional)->fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
        EXPECT_TRUE(log.contains(kError + "Failed to set the HTTP proxy type with the handler for 'Firefox'."));
        // The desktop stores took the whole change all the same: the type with its server and port,
        // or with its URL.
        EXPECT_EQ(stored(), c.desktop);
        // The desktop stores now match, but one store that does not is enough to keep the check
        // from passing.
        EXPECT_EQ(handler(c.required, c.additional)->settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    }
}

TEST_F(HttpProxySession, AMachineWithoutFirefoxIsCheckedOnItsDesktopStores) {
    // Only the profile list goes. The prefs.js files stay, so the last expectation can show that
    // the fix left them untouched.
    std::remove((home.firefox + "profiles.ini").c_str());
    auto check = handler("2", "proxy.example.org:3128");
    std::vector<int> types;
    ASSERT_TRUE(check->controls().getProxyType(types));
    // One type each from dconf and GConf. Firefox adds no entry and does not make the call fail.
    EXPECT_EQ(types.size(), 2u);
    ASSERT_EQ(handler("2", "proxy.example.org:3128")->fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_EQ(handler("2", "proxy.example.org:3128")->settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
    EXPECT_EQ(readFile(prefs[0]), "user_pref(\"browser.a\", 1);\n");
}

}  // namespace
