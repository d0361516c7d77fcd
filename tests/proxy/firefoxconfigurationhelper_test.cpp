// Profile list and prefs.js handling on profile trees made in a private home.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "proxy/firefoxconfigurationhelper.h"
#include "tests/proxy/proxytestsupport.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"

using nrv::FirefoxConfigurationHelper;
using nrv::test::CapturedLog;
using nrvtest::FirefoxHome;
using nrvtest::readFile;

namespace {

// Goes in front of a message wherever contains() looks for an error, since that search sees the
// severity text too; warnings begin differently.
const std::string kError = nrv::test::kErrorPrefix;

// Current Firefox writes an install section without a Path before the profiles.
std::string profilesIni(const std::string& absolute) {
    // Each section varies one thing: Profile1 stands before Profile0, Profile2 has an absolute
    // path without a final slash, Profile3 lacks IsRelative, and Profile4 has the flag 10 and a
    // path that already ends in a slash. The install and general sections have no Path.
    return "[Install4F96D1932A9F858E]\nDefault=abcd.default-release\nLocked=1\n\n"
           "[Profile1]\nName=default\nIsRelative=1\nPath=wxyz.default\n\n"
           "[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd.default-release\nDefault=1\n\n"
           "[Profile2]\nName=elsewhere\nIsRelative=0\nPath=" + absolute + "\n\n"
           "[Profile3]\nName=no-flag\nPath=noflag.profile\n\n"
           "[Profile4]\nName=ten\nIsRelative=10\nPath=" + absolute + "/\n\n"
           "[General]\nStartWithLastProfile=1\nVersion=2\n";
}

// Gives each test its own profile tree with the profile list loaded but no profile selected.
// Members are destroyed in reverse order, so the helper goes before the home and the log it works
// with.
class FirefoxHelper : public ::testing::Test {
protected:
    void SetUp() override {
        absolute = home.dir.path() + "/elsewhere";
        // The list must be on disk before the helper is asked for it, as both checks below fail
        // without the file. A failed assertion here keeps the test body from running.
        home.profilesIni(profilesIni(absolute));
        helper.reset(new FirefoxConfigurationHelper(nullptr));
        ASSERT_TRUE(helper->haveFirefox());
        ASSERT_TRUE(helper->loadConfiguration());
        // Leaves out what was logged during loading, so the tests see only messages they cause
        // themselves.
        log.mark();
    }
    FirefoxHome home;
    CapturedLog log;
    std::string absolute;
    std::unique_ptr<FirefoxConfigurationHelper> helper;
};

TEST_F(FirefoxHelper, SectionsWithAPathAreTheProfiles) {
    // Every section name is returned, in file order and not sorted by number, whether or not it is
    // a profile.
    EXPECT_EQ(helper->getProfileNames(),
              (std::vector<std::string>{"Install4F96D1932A9F858E", "Profile1", "Profile0", "Profile2", "Profile3",
                                        "Profile4", "General"}));
    EXPECT_EQ(helper->getProfiles(),
              (std::vector<std::string>{"Profile1", "Profile0", "Profile2", "Profile3", "Profile4"}));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(FirefoxHelper, ProfileDirectories) {
    struct Case {
        const char* profile;
        std::string directory;
        const char* logged;  // error or warning expected, when not null
    };
    const Case cases[] = {
        {"Profile0", home.firefox + "abcd.default-release/", nullptr},
        {"Profile2", absolute + "/", nullptr},
        {"Profile4", absolute + "/", nullptr},  // 10 is not 1: absolute
        {"Profile3", home.firefox + "noflag.profile/",
         "<WARNING> Unable to determine if the subdirectory for the profile name 'Profile3' is a relative path or "
         "not!  Will assume it is!"},
        {"General", "", "[!!! ERROR !!!] Unable to locate the subdirectory for the profile named 'General'!"},
        {"Missing", "", "[!!! ERROR !!!] Unable to locate the subdirectory for the profile named 'Missing'!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        log.mark();
        // The result is the profile's directory with exactly one final slash, without a file name:
        // Profile2 gains the slash and Profile4 does not get a second one. A section without a
        // Path and an unknown name both give an empty string and an error.
        EXPECT_EQ(helper->getPrefsJsPath(c.profile), c.directory);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

TEST_F(FirefoxHelper, PreferenceValues) {
    // The file has to exist before the profile is selected, because selecting reads its lines into
    // the cache that the lookups search.
    home.prefs("abcd.default-release",
               "// Mozilla User Preferences\n"
               "user_pref(\"browser.flag\", true);\n"
               "user_pref(\"broken.nocomma\" 1);\n"
               "user_pref(\"broken.novalue\",   );\n"
               "user_pref(\"broken.unterminated\", \"abc);\n"
               "user_pref(\"network.proxy.autoconfig_url\", \"http://wpad/it's \\\"x\\\" a\\\\b.pac\");\n"
               "user_pref(\"network.proxy.http_port\", 3128);\n"
               "  user_pref( \"network.proxy.type\" , 1 );\n"
               "user_pref(\"network.proxy.ssl\", \"\");\n"
               "user_pref(\"other.pref\", \"network.proxy.http\");\n");
    ASSERT_TRUE(helper->selectProfileByName("Profile0"));
    struct Case {
        const char* name;
        const char* value;
        const char* logged;  // expected error line, when not null
    };
    // Values come back without their outer quotes and with escapes undone. An empty result is
    // ambiguous by itself: network.proxy.ssl is really set to "", while network.proxy.http is
    // absent, and only the logged line tells them apart. Parse error 1 stands for a missing comma,
    // 2 for a missing or unterminated value after it.
    const Case cases[] = {
        {"network.proxy.type", "1", nullptr},
        {"network.proxy.http_port", "3128", nullptr},
        {"network.proxy.autoconfig_url", "http://wpad/it's \"x\" a\\b.pac", nullptr},
        {"network.proxy.ssl", "", nullptr},
        {"browser.flag", "true", nullptr},
        // Neither the port's line nor another preference's value is this preference.
        {"network.proxy.http", "", "Failed to locate the Firefox setting 'network.proxy.http'!"},
        {"broken.nocomma", "", "Unable to parse the Firefox setting! (1)"},
        {"broken.novalue", "", "Unable to parse the Firefox setting! (2)"},
        {"broken.unterminated", "", "Unable to parse the Firefox setting! (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.mark();
        EXPECT_EQ(helper->getPrefsSettingValue(c.name, true), c.value);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(kError + c.logged));
            // Without a new mark the error line just found would still be listed and fail the
            // check below.
            log.mark();
            helper->getPrefsSettingValue(c.name, false);  // the same, as a debug line
            EXPECT_TRUE(log.errors().empty());
        }
    }
    // Indexes start at 0 and count each line of the file, the leading comment included, so the
    // tenth line is 9.
    EXPECT_EQ(helper->getPrefsSettingIndex("other.pref"), 9);
    EXPECT_EQ(helper->getPrefsSettingIndex(""), -1);
    EXPECT_TRUE(log.contains(kError + "The Firefox setting to look for was an empty string!"));
}

TEST(FirefoxPrefsLine, BuiltLines) {
    struct Case {
        const char* name;
        const char* value;
        const char* line;
    };
    // Only a value made of digits is written bare; "-1" is quoted because of its sign, and so is
    // an empty value. Quotes and backslashes are escaped in names and values alike, and a line
    // feed becomes \n, which keeps each preference on one line.
    const Case cases[] = {
        {"network.proxy.http_port", "80", "user_pref(\"network.proxy.http_port\", 80);"},
        {"network.proxy.http_port", "-1", "user_pref(\"network.proxy.http_port\", \"-1\");"},
        {"network.proxy.http", "", "user_pref(\"network.proxy.http\", \"\");"},
        {"network.proxy.http", "proxy.example.org", "user_pref(\"network.proxy.http\", \"proxy.example.org\");"},
        {"a", "say \"hi\" \\ there", "user_pref(\"a\", \"say \\\"hi\\\" \\\\ there\");"},
        {"a", "two\nlines", "user_pref(\"a\", \"two\\nlines\");"},
        {"we\"ird", "1", "user_pref(\"we\\\"ird\", 1);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FirefoxConfigurationHelper::buildPrefsJsSettingString(c.name, c.value), c.line);
    }
}

TEST_F(FirefoxHelper, WritingBackUnchangedKeepsTheFileByteForByte) {
    // Covers plain line feeds, carriage returns before them, and comment and blank lines, none of
    // which may be altered or dropped.
    const std::string texts[] = {
        "user_pref(\"a\", 1);\nuser_pref(\"b\", \"x\");\n",
        "user_pref(\"a\", 1);\r\nuser_pref(\"b\", 2);\r\n",
        "# comment\n\nuser_pref(\"a\", 1);\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string file = home.prefs("abcd.default-release", text);
        // Each round reads the file again and rewrites it, so a line feed added or a carriage
        // return lost per pass would build up and show.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(helper->selectProfileByName("Profile0"));
            ASSERT_TRUE(helper->writeActivePrefsSettings());
        }
        EXPECT_EQ(readFile(file), text);
    }
    // A file without a final line feed gets one, and only one.
    const std::string file = home.prefs("abcd.default-release", "user_pref(\"a\", 1);");
    ASSERT_TRUE(helper->selectProfileByName("Profile0"));
    ASSERT_TRUE(helper->writeActivePrefsSettings());
    EXPECT_EQ(readFile(file), "user_pref(\"a\", 1);\n");
}

TEST_F(FirefoxHelper, SettingReplacesTheFirstLineOrAppends) {
    // The type appears twice, and the second line mentions network.proxy.http only as a value, so
    // it must not be taken for that preference.
    const std::string file = home.prefs("abcd.default-release",
                                        "user_pref(\"network.proxy.type\", 0);\n"
                                        "user_pref(\"other.pref\", \"network.proxy.http\");\n"
                                        "user_pref(\"network.proxy.type\", 5);\n");
    ASSERT_TRUE(helper->selectProfileByName("Profile0"));
    // Both calls change the cached lines only; the file follows with writeActivePrefsSettings().
    // The type replaces the first of its two lines, and the http preference, not found, goes to
    // the end.
    ASSERT_TRUE(helper->setPrefsSettingValue("network.proxy.type", "1"));
    ASSERT_TRUE(helper->setPrefsSettingValue("network.proxy.http", "it's \"quoted\""));
    ASSERT_TRUE(helper->writeActivePrefsSettings());
    EXPECT_EQ(readFile(file),
              "user_pref(\"network.proxy.type\", 1);\n"
              "user_pref(\"other.pref\", \"network.proxy.http\");\n"
              "user_pref(\"network.proxy.type\", 5);\n"
              "user_pref(\"network.proxy.http\", \"it's \\\"quoted\\\"\");\n");
    // Selecting again reloads the lines from disk, so the value below has passed through escaping,
    // the file and unescaping.
    ASSERT_TRUE(helper->selectProfileByName("Profile0"));
    EXPECT_EQ(helper->getPrefsSettingValue("network.proxy.http", true), "it's \"quoted\"");

    // Removes the first matching line only, which uncovers the later duplicate with the value 5.
    EXPECT_TRUE(helper->removePrefsSetting("network.proxy.type"));
    EXPECT_EQ(helper->getPrefsSettingValue("network.proxy.type", true), "5");
    log.mark();
    EXPECT_FALSE(helper->removePrefsSetting("network.proxy.ssl"));
    EXPECT_TRUE(log.contains(kError + "The setting 'network.proxy.ssl doesn't exist in the current preferences!"));
    EXPECT_FALSE(helper->setPrefsSettingValue(" ", "1"));
}

TEST_F(FirefoxHelper, AProfileWithoutPreferencesGetsItsFileOnTheFirstWrite) {
    const std::string directory = home.profile("wxyz.default");
    // A profile directory without prefs.js can be selected and yields an empty cache; a missing
    // directory, as tested further down, is refused.
    ASSERT_TRUE(helper->selectProfileByName("Profile1"));
    EXPECT_TRUE(helper->getCachedLines().empty());
    EXPECT_EQ(helper->getPrefsSettingValue("network.proxy.type", false), "");
    ASSERT_TRUE(helper->setPrefsSettingValue("network.proxy.type", "4"));
    ASSERT_TRUE(helper->writeActivePrefsSettings());
    EXPECT_EQ(readFile(directory + "prefs.js"), "user_pref(\"network.proxy.type\", 4);\n");
    struct stat made;
    ASSERT_EQ(stat((directory + "prefs.js").c_str(), &made), 0);
    // The mask drops the file type bits. A newly made file must be open to its owner alone, as
    // preferences can hold private settings.
    EXPECT_EQ(made.st_mode & 0777, 0600u);

    // An existing file keeps the mode it has.
    ASSERT_EQ(chmod((directory + "prefs.js").c_str(), 0640), 0);
    ASSERT_TRUE(helper->writeActivePrefsSettings());
    ASSERT_EQ(stat((directory + "prefs.js").c_str(), &made), 0);
    // 0640 differs from the mode given to new files, so a write that put a fresh file in its place
    // would be noticed.
    EXPECT_EQ(made.st_mode & 0777, 0640u);
}

TEST_F(FirefoxHelper, NothingIsWrittenWithoutASelectedProfile) {
    // The fixture has loaded the profile list but selected nothing, so there are no cached lines
    // yet.
    EXPECT_FALSE(helper->writeActivePrefsSettings());
    EXPECT_TRUE(log.contains(kError + "There are no Firefox settings to write!"));

    const std::string file = home.prefs("abcd.default-release", "user_pref(\"a\", 1);\n");
    ASSERT_TRUE(helper->selectProfileByName("Profile0"));
    // The directory of Profile1 does not exist: the selection fails and keeps the lines of
    // Profile0, which must not be written anywhere.
    log.mark();
    EXPECT_FALSE(helper->selectProfileByName("Profile1"));
    EXPECT_TRUE(log.contains(kError + "The Firefox preferences file for the profile 'Profile1' doesn't exist!"));
    EXPECT_TRUE(log.contains(kError + "Unable to cache the Firefox preferences!"));
    EXPECT_EQ(helper->getCachedLines().size(), 1u);
    // The error differs from the first one in this test: lines are cached now, but the failed
    // selection left no file they may go to.
    EXPECT_FALSE(helper->writeActivePrefsSettings());
    EXPECT_TRUE(log.contains(kError + "Unable to locate the Firefox preferences file to write!"));
    // The refused write must not create the missing directory either.
    EXPECT_FALSE(nrvtest::pathExists(home.firefox + "wxyz.default"));
    EXPECT_EQ(readFile(file), "user_pref(\"a\", 1);\n");
}

TEST(FirefoxProfiles, AProfileListThatCannotBeReadIsRefused) {
    FirefoxHome home;
    CapturedLog log;
    // No profile list has been written to this home yet, so the helper finds no Firefox at all.
    FirefoxConfigurationHelper absent(nullptr);
    EXPECT_FALSE(absent.haveFirefox());
    EXPECT_FALSE(absent.loadConfiguration());
    EXPECT_TRUE(log.contains(kError + "The Firefox configuration file was not found!"));

    // One line that is neither a section nor a pair spoils the whole file, even after a valid
    // section, and a file of blank lines counts as unparsable too.
    for (const char* text : {"[Profile0]\nPath=x\nnot a pair\n", "  \n\n"}) {
        SCOPED_TRACE(text);
        home.profilesIni(text);
        log.mark();
        FirefoxConfigurationHelper helper(nullptr);
        // Presence of the file is enough here; its content matters only when it is loaded.
        EXPECT_TRUE(helper.haveFirefox());
        EXPECT_FALSE(helper.loadConfiguration());
        EXPECT_TRUE(log.contains(kError + "Failed to parse the Firefox configuration file!"));
        // Nothing of a rejected list is kept, not even the Profile0 section read before the bad
        // line.
        EXPECT_TRUE(helper.getProfileNames().empty());
    }
}

}  // namespace
