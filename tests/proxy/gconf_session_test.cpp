// The GConf proxies and store against the real gconfd-2 on a private session bus; values are
// set and read back with gconftool-2, which goes through the same daemon.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "proxy/gconfdatabasehelper.h"
#include "proxy/gconfproxysettings.h"
#include "proxy/gconfserverhelper.h"
#include "tests/proxy/proxytestsupport.h"
#include "tests/util/capturedlog.h"

using nrv::GConfDatabaseHelper;
using nrv::GConfProxySettings;
using nrv::GConfServerHelper;
using nrv::test::CapturedLog;
using nrvtest::run;
using nrvtest::shellWord;

namespace {

const std::string kError = nrv::test::kErrorPrefix;

// Standard error is merged in because the "No value set" message that some tests compare may
// arrive there. The result keeps its final newline, so expected texts need one too.
std::string gconfGet(const std::string& key) { return run("gconftool-2 --get " + shellWord(key) + " 2>&1"); }

// The type goes into the command unquoted so that a caller can add options to it, as in "list
// --list-type string". The "--" keeps a value that begins with a dash from being taken for an
// option. A failed ASSERT here leaves this helper but not the test that called it.
void gconfSet(const std::string& key, const std::string& type, const std::string& value) {
    ASSERT_EQ(system(("gconftool-2 --set " + shellWord(key) + " --type " + type + " -- " + shellWord(value)).c_str()), 0);
}

// Looks for one whole error message among possibly several. errors() gives messages without their
// level prefix, so the line must be passed without it.
bool hasError(CapturedLog& log, const std::string& line) {
    const std::vector<std::string> errors = log.errors();
    return std::find(errors.begin(), errors.end(), line) != errors.end();
}

class GConfSession : public ::testing::Test {
protected:
    // The server helper has to name the default database first, since the database helper needs
    // that path before a test can use it. If the lookup fails, the fatal ASSERT also keeps the
    // test body from running.
    void SetUp() override {
        GConfServerHelper server(nullptr);
        ASSERT_TRUE(server.getDefaultDatabase(path));
        database.setDatabasePath(path);
        log.mark();
    }
    CapturedLog log;
    std::string path;
    GConfDatabaseHelper database{nullptr};
};

TEST_F(GConfSession, TypedValuesRoundTripThroughTheDaemon) {
    EXPECT_EQ(path, "/org/gnome/GConf/Database/0");
    ASSERT_TRUE(database.setInteger("/apps/nrv/port", 3128));
    // The apostrophe, the double quotes and a two-byte UTF-8 character would each show a mistake
    // in quoting or encoding on the way to the daemon and back.
    ASSERT_TRUE(database.setString("/apps/nrv/host", "it's \"quoted\" \xc3\xa9"));
    ASSERT_TRUE(database.setBoolean("/apps/nrv/flag", true));
    ASSERT_TRUE(database.setStringArray("/apps/nrv/list", {"localhost", "127.0.0.0/8"}));
    EXPECT_EQ(gconfGet("/apps/nrv/port"), "3128\n");
    EXPECT_EQ(gconfGet("/apps/nrv/host"), "it's \"quoted\" \xc3\xa9\n");
    EXPECT_EQ(gconfGet("/apps/nrv/flag"), "true\n");
    EXPECT_EQ(gconfGet("/apps/nrv/list"), "[localhost,127.0.0.0/8]\n");

    int port = 0;
    std::string host;
    bool flag = false;
    // The old entry must be gone after the read, which shows that the getter replaces the list
    // instead of appending to it.
    std::vector<std::string> list = {"stale"};
    ASSERT_TRUE(database.getInteger("/apps/nrv/port", port));
    ASSERT_TRUE(database.getString("/apps/nrv/host", host));
    ASSERT_TRUE(database.getBoolean("/apps/nrv/flag", flag));
    ASSERT_TRUE(database.getStringArray("/apps/nrv/list", list));
    EXPECT_EQ(port, 3128);
    EXPECT_EQ(host, "it's \"quoted\" \xc3\xa9");
    EXPECT_TRUE(flag);
    EXPECT_EQ(list, (std::vector<std::string>{"localhost", "127.0.0.0/8"}));

    ASSERT_TRUE(database.unset("/apps/nrv/port"));
    ASSERT_TRUE(database.suggestSync());
    EXPECT_EQ(gconfGet("/apps/nrv/port"), "No value set for `/apps/nrv/port'\n");
    EXPECT_TRUE(log.errors().empty());
}

// A key without a value is not an error for three of the getters: an integer reads as -1, a string
// as empty and a list as empty, each overwriting the start value. A boolean has no spare value
// that could mean "absent", so that getter fails.
TEST_F(GConfSession, KeysWithoutAValueAndStoredEmptyLists) {
    int port = 7;
    std::string host = "stale";
    bool flag = true;
    std::vector<std::string> list = {"stale"};
    EXPECT_TRUE(database.getInteger("/apps/nrv/none", port));
    EXPECT_EQ(port, -1);
    EXPECT_TRUE(database.getString("/apps/nrv/none", host));
    EXPECT_EQ(host, "");
    EXPECT_TRUE(database.getStringArray("/apps/nrv/none", list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(database.getBoolean("/apps/nrv/none", flag));
    // The number in the message is the type tag the daemon sent, not the value of the key. An
    // absent value carries 0.
    EXPECT_TRUE(hasError(log, "The first leaf value of the inner array indicated that the key '/apps/nrv/none' "
                              "wasn't a boolean type!  (The value is '0')"));

    // A list that is stored but empty is a different case from a missing key, though both read
    // back as an empty vector. The debug line below shows that the list itself was read.
    gconfSet("/apps/nrv/empty", "list --list-type string", "[]");
    list = {"stale"};
    EXPECT_TRUE(database.getStringArray("/apps/nrv/empty", list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(log.contains("*DEBUG* Read 0 string values from the resulting array."));

    // A list without items gives D-Bus no element type to send.
    EXPECT_FALSE(database.setStringArray("/apps/nrv/empty", {}));
    EXPECT_TRUE(hasError(log, "Failed to set the string array for the key : /apps/nrv/empty"));
}

// The getters check the type tag before they take a value: an integer key carries 2 and a list key
// 6. For a list, the tag of its elements is checked as well, so a list of integers passes the
// first check and fails the second with 2.
TEST_F(GConfSession, ValuesOfAnotherTypeAreRefused) {
    gconfSet("/apps/nrv/number", "int", "5");
    gconfSet("/apps/nrv/numbers", "list --list-type int", "[1,2]");
    std::string text = "kept";
    EXPECT_FALSE(database.getString("/apps/nrv/number", text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(hasError(log, "The first leaf value of the inner array indicated that the key '/apps/nrv/number' "
                              "wasn't a string type!  (The value is '2')"));
    std::vector<std::string> list;
    EXPECT_FALSE(database.getStringArray("/apps/nrv/numbers", list));
    EXPECT_TRUE(hasError(log, "The second leaf value of the inner array indicated that the key '/apps/nrv/numbers' "
                              "wasn't an array of strings!  (The value is '2')"));
    int number = 0;
    EXPECT_FALSE(database.getInteger("/apps/nrv/numbers", number));
    EXPECT_TRUE(hasError(log, "The first leaf value of the inner array indicated that the key '/apps/nrv/numbers' "
                              "wasn't an integer type!  (The value is '6')"));
}

TEST_F(GConfSession, StoreDerivesTheTypeFromTheUseFlagAndHost) {
    GConfProxySettings store(nullptr);
    ASSERT_TRUE(store.isAvailable());
    // Needs a database in which the use flag was never set. A test that sets it in the same daemon
    // must therefore not run before this one.
    EXPECT_EQ(store.getProxyType(), -1);  // no use flag at all

    struct Case {
        const char* use;
        const char* host;  // null: unset
        int type;
    };
    const Case cases[] = {
        {"false", "http://wpad.example.org/proxy.pac", 0},
        {"true", nullptr, 1},
        {"true", "   ", 1},
        {"true", "http://wpad.example.org/proxy.pac", 3},
        {"true", "https://wpad.example.org/proxy.pac", 3},
        {"true", "HTTP://WPAD.EXAMPLE.ORG/PROXY.PAC", 2},
        {"true", "proxy.example.org", 2},
        {"true", "httpproxy.example.org", 2},  // a host that merely begins with "http"
        {"true", "file:///etc/proxy.pac", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.use) + " " + (c.host != nullptr ? c.host : "(unset)"));
        gconfSet("/system/http_proxy/use_http_proxy", "bool", c.use);
        if (c.host != nullptr) {
            gconfSet("/system/http_proxy/host", "string", c.host);
        } else {
            // Removing the key is needed here because the previous case left its host in the
            // daemon, which would otherwise decide the type.
            ASSERT_EQ(system("gconftool-2 --unset /system/http_proxy/host"), 0);
        }
        EXPECT_EQ(store.getProxyType(), c.type);
    }
}

TEST_F(GConfSession, EveryProxyTypeRoundTripsThroughTheStore) {
    GConfProxySettings store(nullptr);
    ASSERT_TRUE(store.setProxyType(2));
    ASSERT_TRUE(store.setProxyServerAddress("proxy.example.org"));
    ASSERT_TRUE(store.setProxyPort(8080));
    EXPECT_EQ(store.getProxyType(), 2);
    // Asking the daemon directly shows which keys are used; a round trip through the store alone
    // would also pass if it wrote and read the same wrong key.
    EXPECT_EQ(gconfGet("/system/http_proxy/use_http_proxy") + gconfGet("/system/http_proxy/host") +
                  gconfGet("/system/http_proxy/port"),
              "true\nproxy.example.org\n8080\n");
    int port = 0;
    ASSERT_TRUE(store.getProxyPort(port));
    EXPECT_EQ(port, 8080);

    // Autodetect must read back as such although a host was left from the manual proxy.
    ASSERT_TRUE(store.setProxyType(1));
    EXPECT_EQ(store.getProxyType(), 1);
    EXPECT_EQ(gconfGet("/system/http_proxy/host"), "No value set for `/system/http_proxy/host'\n");

    // The type is read back after the URL is set because 3 is recognised by a URL in the host key,
    // not by a stored number.
    ASSERT_TRUE(store.setProxyType(3));
    ASSERT_TRUE(store.setAutomaticProxyUrl("https://wpad.example.org/proxy.pac"));
    EXPECT_EQ(store.getProxyType(), 3);
    std::string url;
    ASSERT_TRUE(store.getAutomaticProxyUrl(url));
    EXPECT_EQ(url, "https://wpad.example.org/proxy.pac");

    ASSERT_TRUE(store.setProxyType(0));
    EXPECT_EQ(store.getProxyType(), 0);
    EXPECT_EQ(gconfGet("/system/http_proxy/use_http_proxy"), "false\n");

    ASSERT_TRUE(store.setProxyIgnoredHosts({"localhost", "*.example.org"}));
    std::vector<std::string> hosts;
    ASSERT_TRUE(store.getProxyIgnoredHosts(hosts));
    EXPECT_EQ(hosts, (std::vector<std::string>{"localhost", "*.example.org"}));
    // The database helper refuses an empty list, so the store has to clear the hosts in some other
    // way than passing the empty list on. The error check at the end would catch an attempt that
    // was refused and logged.
    ASSERT_TRUE(store.setProxyIgnoredHosts({}));
    hosts = {"stale"};
    ASSERT_TRUE(store.getProxyIgnoredHosts(hosts));
    EXPECT_TRUE(hosts.empty());
    EXPECT_TRUE(log.errors().empty());
}

// The password is both written and read before the log is searched, so messages from either
// direction are covered.
TEST_F(GConfSession, TheProxyPasswordNeverReachesTheLog) {
    GConfProxySettings store(nullptr);
    ASSERT_TRUE(store.setProxyUsername("alice"));
    ASSERT_TRUE(store.setProxyPassword("S3cret-pw"));
    std::string password;
    ASSERT_TRUE(store.getProxyPassword(password));
    EXPECT_EQ(password, "S3cret-pw");
    EXPECT_EQ(gconfGet("/system/http_proxy/authentication_password"), "S3cret-pw\n");
    for (const std::string& line : log.lines()) {
        // Searches for the beginning of the password rather than all of it, so that a shortened or
        // partly masked copy is found too. The lines of all captured levels are searched, not just
        // errors.
        EXPECT_EQ(line.find("S3cret"), std::string::npos) << line;
    }
}

}  // namespace
