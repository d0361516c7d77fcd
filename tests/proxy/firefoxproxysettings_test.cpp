// The Firefox store over profile trees made in a private home.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "linux/osexecutecommand.h"
#include "proxy/firefoxproxysettings.h"
#include "util/stoprequest.h"
#include "tests/proxy/proxytestsupport.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"

using nrv::FirefoxProxySettings;
using nrv::test::CapturedLog;
using nrvtest::FirefoxHome;
using nrvtest::readFile;

namespace {

const std::string kError = nrv::test::kErrorPrefix;

// A null value gives an empty string, so the preference is simply absent from the file. The value
// is pasted in without quotes: "1" makes a number preference, while a caller that wants a string
// preference has to pass the quotes as part of the value.
std::string typeLine(const char* value) {
    return value == nullptr ? "" : std::string("user_pref(\"network.proxy.type\", ") + value + ");\n";
}

// Two relative profiles and an absolute one, in that order.
class FirefoxStore : public ::testing::Test {
protected:
    // The list mixes profile sections with [General] and [InstallABC], which are not profiles, so
    // the store has to pick the right ones while the section positions keep counting. The third
    // profile has IsRelative=0 and a full path, so it must not be looked up below the Firefox
    // directory.
    void SetUp() override {
        third = home.dir.path() + "/third";
        home.profilesIni("[General]\nStartWithLastProfile=1\n\n"
                         "[Profile0]\nName=a\nIsRelative=1\nPath=a.default\n\n"
                         "[InstallABC]\nDefault=a.default\n\n"
                         "[Profile1]\nName=b\nIsRelative=1\nPath=b.default\n\n"
                         "[Profile2]\nName=c\nIsRelative=0\nPath=" + third + "\n");
        // The order matches the profile list, and tests rely on it when they index into files.
        // Each file starts with one unrelated preference, which lets a test see that a change
        // keeps what it does not own.
        files = {home.prefs("a.default", "user_pref(\"browser.a\", 1);\n"),
                 home.prefs("b.default", "user_pref(\"browser.b\", \"x\");\n"),
                 home.prefs(third, "user_pref(\"browser.c\", true);\n")};
    }
    FirefoxHome home;
    std::string third;
    std::vector<std::string> files;
};

TEST_F(FirefoxStore, TypesOfAllProfilesCombine) {
    // The expected type uses the store's own numbering, not Firefox's: Firefox 1 reads as 2, 2 as
    // 3, 4 as 1, and 0 stays 0. Profiles that differ give 101, and an absent value counts as
    // differing from a set one. If no profile has a value the result is 100. An unusable value
    // gives -1 even where the profiles also differ, as in 1, 1, 5.
    struct Case {
        const char* values[3];  // network.proxy.type per profile; null: absent
        int type;
    };
    const Case cases[] = {
        {{"1", "1", "1"}, 2},
        {{"0", "0", "0"}, 0},
        {{"2", "2", "2"}, 3},
        {{"4", "4", "4"}, 1},
        {{"1", "0", "1"}, 101},
        {{"4", nullptr, "4"}, 101},
        {{nullptr, nullptr, nullptr}, 100},
        {{"1", "1", "5"}, -1},          // a value Firefox has no proxy type for
        {{"1", "\"1\"", "1"}, 2},       // a string holding the number reads as the number
        {{"1", "true", "1"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type));
        for (int i = 0; i < 3; ++i) {
            // Opening the stream truncates the file, so nothing of the previous case remains. The
            // stream is a temporary that closes at the end of the statement, so the text is on
            // disk before the store below reads it.
            std::ofstream(files[i], std::ios::binary) << "user_pref(\"browser.x\", 1);\n" << typeLine(c.values[i]);
        }
        FirefoxProxySettings store(nullptr);
        ASSERT_TRUE(store.isAvailable());
        EXPECT_EQ(store.getProxyType(), c.type);
    }
}

// Comparing the text alone would miss a rewrite with the same bytes. The modification time shows a
// write in place, and the inode shows a replacement by a new file.
TEST_F(FirefoxStore, ReadingTheTypeNeverWrites) {
    for (const std::string& file : files) std::ofstream(file, std::ios::binary) << typeLine("4");
    struct stat before;
    ASSERT_EQ(stat(files[2].c_str(), &before), 0);
    FirefoxProxySettings store(nullptr);
    EXPECT_EQ(store.getProxyType(), 1);
    struct stat after;
    ASSERT_EQ(stat(files[2].c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile(files[2]), typeLine("4"));
}

// One store goes through all four types in a row, so each step also has to replace the value the
// step before it wrote.
TEST_F(FirefoxStore, EveryTypeRoundTripsInEveryProfile) {
    const struct {
        int type;
        const char* written;
    } cases[] = {{2, "1"}, {1, "4"}, {3, "2"}, {0, "0"}};
    FirefoxProxySettings store(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(store.setProxyType(c.type));
        for (const std::string& file : files) {
            EXPECT_NE(readFile(file).find(typeLine(c.written)), std::string::npos) << file;
        }
        EXPECT_EQ(store.getProxyType(), c.type);
    }
    // The setter takes the store's numbering, in which 4 is no type, although Firefox itself uses
    // 4 for auto-detection.
    EXPECT_FALSE(store.setProxyType(4));
    // Comparing the whole file proves two things: four changes left a single type line instead of
    // four, and the refused call wrote nothing after the last accepted value, 0.
    EXPECT_EQ(readFile(files[0]), "user_pref(\"browser.a\", 1);\n" + typeLine("0"));
}

// One address fills both the http and the ssl preference, and one port fills both port
// preferences. Ports are written as bare numbers, the rest as quoted strings, and the apostrophe
// in the URL must come through unescaped.
TEST_F(FirefoxStore, ServerPortAndUrlGoToEveryProfile) {
    FirefoxProxySettings store(nullptr);
    ASSERT_TRUE(store.setProxyServerAddress("proxy.example.org"));
    ASSERT_TRUE(store.setProxyPort(80));
    ASSERT_TRUE(store.setAutomaticProxyUrl("http://wpad.example.org/it's.pac"));
    for (const std::string& file : files) {
        const std::string text = readFile(file);
        for (const char* line : {"user_pref(\"network.proxy.http\", \"proxy.example.org\");\n",
                                 "user_pref(\"network.proxy.ssl\", \"proxy.example.org\");\n",
                                 "user_pref(\"network.proxy.http_port\", 80);\n",
                                 "user_pref(\"network.proxy.ssl_port\", 80);\n",
                                 "user_pref(\"network.proxy.autoconfig_url\", \"http://wpad.example.org/it's.pac\");\n"}) {
            EXPECT_NE(text.find(line), std::string::npos) << file << " lacks " << line;
        }
    }
    std::string host;
    std::string url;
    int port = 0;
    ASSERT_TRUE(store.getProxyServerAddress(host));
    ASSERT_TRUE(store.getAutomaticProxyUrl(url));
    ASSERT_TRUE(store.getProxyPort(port));
    EXPECT_EQ(host, "proxy.example.org");
    EXPECT_EQ(url, "http://wpad.example.org/it's.pac");
    EXPECT_EQ(port, 80);

    // The resets work on the profile visited last.
    ASSERT_TRUE(store.resetProxyPort());
    // Searching for "port" covers http_port and ssl_port at once. It works because nothing else
    // written to this file contains that word, so keep it out of the test's host names and URLs.
    EXPECT_EQ(readFile(files[2]).find("port"), std::string::npos);
    EXPECT_NE(readFile(files[0]).find("http_port"), std::string::npos);
}

TEST_F(FirefoxStore, ProfilesThatDisagreeOnAValueGiveNone) {
    FirefoxProxySettings store(nullptr);
    ASSERT_TRUE(store.setProxyServerAddress("proxy.example.org"));
    ASSERT_TRUE(store.setProxyPort(3128));
    // The files change behind a store that already exists, so the getters have to look at the
    // files again. The host differs in the third profile alone. The port differs in the second
    // alone (3128, 8080, 3128), so comparing just the first and last profile would not notice.
    std::ofstream(files[2], std::ios::binary) << "user_pref(\"network.proxy.http\", \"other.example.org\");\n"
                                                 "user_pref(\"network.proxy.http_port\", 3128);\n";
    std::ofstream(files[1], std::ios::binary) << "user_pref(\"network.proxy.http\", \"proxy.example.org\");\n"
                                                 "user_pref(\"network.proxy.http_port\", 8080);\n";
    // Recognisable start values, to show that a failed getter leaves its output argument
    // untouched.
    std::string host = "kept";
    int port = 7;
    EXPECT_FALSE(store.getProxyServerAddress(host));
    EXPECT_FALSE(store.getProxyPort(port));
    EXPECT_EQ(host, "kept");
    EXPECT_EQ(port, 7);
    std::string url;
    ASSERT_TRUE(store.getAutomaticProxyUrl(url));  // absent everywhere: the same empty value
    EXPECT_EQ(url, "");
}

// The store stays available because the profile list is still there, but a listed profile that
// cannot be selected is an error for both writing and reading.
TEST_F(FirefoxStore, AProfileWhoseDirectoryIsGoneStopsTheChange) {
    CapturedLog log;
    nrvtest::run("rm -rf " + nrvtest::shellWord(home.firefox + "b.default"));
    FirefoxProxySettings store(nullptr);
    EXPECT_TRUE(store.isAvailable());
    EXPECT_FALSE(store.setProxyType(2));
    // The index is the position of the section in profiles.ini, counted from zero, not the number
    // of the profile: [General] is 0, [Profile0] 1, [InstallABC] 2 and [Profile1] 3.
    EXPECT_TRUE(log.contains(kError + "Unable to select the Firefox profile at index 3, while trying to set the proxy "
                                      "type to use!"));
    // Profiles are changed in list order and nothing is rolled back. The first one already holds
    // the new type when the second fails, and the third is never reached.
    EXPECT_EQ(readFile(files[0]), "user_pref(\"browser.a\", 1);\n" + typeLine("1"));
    EXPECT_EQ(readFile(files[2]), "user_pref(\"browser.c\", true);\n");
    EXPECT_EQ(store.getProxyType(), -1);
}

TEST_F(FirefoxStore, AProfileWithoutPrefsJsIsWrittenToo) {
    // Just the file goes and its directory stays. That makes this an empty profile rather than an
    // unreachable one, so the type reads as 100 and not -1.
    std::remove(files[1].c_str());
    FirefoxProxySettings store(nullptr);
    EXPECT_EQ(store.getProxyType(), 100);  // no profile sets a type, one has no preferences at all
    ASSERT_TRUE(store.setProxyType(0));
    EXPECT_EQ(readFile(files[1]), typeLine("0"));
    EXPECT_EQ(store.getProxyType(), 0);
}

// Firefox of the user's own, played by processes this test starts. The store stops every
// process of the user's with that name, so the tests only run where none is there already.
class RunningFirefox : public FirefoxStore {
protected:
    // The check comes first, and GTEST_SKIP returns from SetUp, so the test body does not run and
    // no change can reach the user's own browser. Both names are checked because the store stops
    // both.
    void SetUp() override {
        nrv::OsExecuteCommand command(nullptr);
        if (command.isOwnProcessRunning("firefox") || command.isOwnProcessRunning("firefox-esr")) {
            GTEST_SKIP() << "a Firefox of this user runs: the test would stop it";
        }
        FirefoxStore::SetUp();
    }
    // Belongs to the fixture, so it outlives the DummyProcess objects that are started from it as
    // locals of the test bodies.
    nrvtest::ScratchDir programs{"programs"};
};

TEST_F(RunningFirefox, IsStoppedBeforeAnyFileIsWritten) {
    nrvtest::DummyProcess firefox(programs, "firefox", false);
    nrvtest::DummyProcess esr(programs, "firefox-esr", false);
    ASSERT_TRUE(firefox.alive() && esr.alive());
    FirefoxProxySettings store(nullptr);
    EXPECT_EQ(store.getProxyType(), 100);
    EXPECT_TRUE(firefox.alive() && esr.alive());  // a read stops nothing
    ASSERT_TRUE(store.setProxyType(2));
    EXPECT_TRUE(firefox.endsWithin(1000));
    EXPECT_TRUE(esr.endsWithin(1000));
    EXPECT_EQ(store.getProxyType(), 2);
}

TEST_F(RunningFirefox, ThatDoesNotEndInTimeLeavesEveryFileAlone) {
    CapturedLog log;
    nrvtest::DummyProcess stubborn(programs, "firefox", true);
    ASSERT_TRUE(stubborn.alive());
    FirefoxProxySettings store(nullptr);
    // Shortens the wait so that the expected failure comes after about 300 ms instead of the
    // default ten seconds.
    store.profiles().setStopTimeoutMs(300);
    EXPECT_FALSE(store.setProxyServerAddress("proxy.example.org"));
    EXPECT_TRUE(log.contains(kError + "Unable to kill running Firefox instances when updating settings!"));
    // The process outlives the failed change: running out of time makes the store give up, not use
    // more force.
    EXPECT_TRUE(stubborn.alive());
    EXPECT_EQ(readFile(files[0]), "user_pref(\"browser.a\", 1);\n");
    EXPECT_EQ(readFile(files[2]), "user_pref(\"browser.c\", true);\n");
}

// Closing the program must not sit out the ten seconds a stubborn Firefox is given.
TEST_F(RunningFirefox, AStopRequestEndsTheWaitForItWithoutWritingAFile) {
    nrvtest::DummyProcess stubborn(programs, "firefox", true);
    ASSERT_TRUE(stubborn.alive());
    FirefoxProxySettings store(nullptr);
    // The request has to come from a second thread, since this one is blocked inside setProxyType
    // until the wait ends.
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        nrv::StopRequest::raise();
    });
    const auto start = std::chrono::steady_clock::now();
    // Must not become an ASSERT: returning here would destroy a thread that has not been joined,
    // which ends the whole test program.
    EXPECT_FALSE(store.setProxyType(2));
    const auto took = std::chrono::steady_clock::now() - start;
    stopper.join();
    // The request is shared by the whole process and would reach later tests if left raised.
    // Clearing comes after the join, so the thread cannot raise it again afterwards.
    nrv::StopRequest::clear();
    // Five seconds lies well above the 300 ms before the request and well below the ten-second
    // timeout, so a slow machine still passes and a full wait still fails.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(readFile(files[0]), "user_pref(\"browser.a\", 1);\n");
}

TEST_F(RunningFirefox, OfAnotherUserIsNeitherStoppedNorWaitedFor) {
    if (getuid() != 0) GTEST_SKIP() << "another user's process needs root to start";
    // The other user needs search permission on the directory to reach the program in it; 0711
    // grants that without letting them list it.
    ASSERT_EQ(chmod(programs.path().c_str(), 0711), 0);
    nrvtest::DummyProcess theirs(programs, "firefox", false, 65534);
    ASSERT_TRUE(theirs.alive());
    FirefoxProxySettings store(nullptr);
    ASSERT_TRUE(store.setProxyType(0));
    // This process would end if it were signalled, so being alive after 200 ms shows that it was
    // left alone.
    EXPECT_FALSE(theirs.endsWithin(200));
    EXPECT_EQ(store.getProxyType(), 0);
}

TEST(FirefoxStoreAbsent, NoProfileListOrNoProfileMeansNoStore) {
    FirefoxHome home;
    CapturedLog log;
    {
        FirefoxProxySettings store(nullptr);
        EXPECT_FALSE(store.isAvailable());
        // Having no Firefox is a normal state, so it must cause neither an error nor a warning.
        EXPECT_TRUE(log.errors().empty());
        EXPECT_TRUE(log.linesWith(nrv::test::kWarningPrefix).empty());
    }
    // A readable list whose sections are all something other than profiles counts as no store,
    // just like a missing list.
    home.profilesIni("[General]\nStartWithLastProfile=1\n\n[InstallABC]\nDefault=x\nLocked=1\n");
    FirefoxProxySettings store(nullptr);
    EXPECT_FALSE(store.isAvailable());
}

TEST(FirefoxStoreBroken, AProfileListThatCannotBeReadFailsEveryChange) {
    FirefoxHome home;
    home.profilesIni("[Profile0]\nPath=a\nthis line is not a pair\n");
    // The capture has to exist before the store does, because the load error is logged while the
    // store is constructed.
    CapturedLog log;
    FirefoxProxySettings store(nullptr);
    EXPECT_TRUE(log.contains(kError + "Unable to load the Firefox configuration!"));
    // A broken list still counts as an available store, so changes fail visibly instead of the
    // store being passed over like one that is absent.
    EXPECT_TRUE(store.isAvailable());
    EXPECT_EQ(store.getProxyType(), -1);
    EXPECT_FALSE(store.setProxyType(0));
    EXPECT_FALSE(store.setProxyServerAddress("proxy.example.org"));
    std::vector<std::string> hosts;
    EXPECT_FALSE(store.getProxyIgnoredHosts(hosts));
}

}  // namespace
