// The Ubuntu 17.04 MAC-randomisation check on fixture NetworkManager configurations.
#include "linux/ubuntu1704macrandomizationcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "linux/systempaths.h"
#include "os/networkinterfacedata.h"
#include "tests/support/scratchdir.h"
#include "worker/runtimedata.h"

namespace {

using nrv::SystemPaths;
using nrv::Ubuntu1704MacRandomizationCheck;
using File = nrv::SystemPaths::File;

// NRV_TEST_SOURCE_DIR has to be a string literal, because the compiler joins it with "/data/"
// before the name is appended.
std::string fixture(const std::string& name) {
    return NRV_TEST_SOURCE_DIR "/data/" + name;
}

class MacRandomizationTest : public ::testing::Test {
protected:
    // The replaced paths are static state that outlives the fixture object. TearDown also runs
    // after a failed ASSERT, so a later test never starts with the files of this one.
    void TearDown() override { SystemPaths::reset(); }

    // The first argument names a directory that holds a NetworkManager.conf, the second is used as
    // the conf.d directory itself. Neither has to exist; the cases use missing ones on purpose.
    void useConfiguration(const std::string& mainDir, const std::string& confDir) {
        SystemPaths::set(File::NetworkManagerConf, fixture(mainDir + "/NetworkManager.conf"));
        SystemPaths::set(File::NetworkManagerConfDir, fixture(confDir));
    }
};

TEST_F(MacRandomizationTest, SettingFoundInFiles) {
    struct Case {
        const char* mainDir;
        const char* confDir;
        bool found;
    };
    const Case cases[] = {
        {"nm-main-no", "no-such-dir", true},           // main file decides; conf.d is not read
        {"nm-main-yes", "nm-confd-with", true},        // wrong value in the main file, right one in conf.d
        {"nm-main-yes", "nm-confd-without", false},
        {"nm-main-yes", "no-such-dir", false},
        {"no-such-main", "nm-confd-with", true},       // a missing main file only moves on to conf.d
        {"nm-main-yes", "nm-confd-broken", true},      // an unreadable file counts as carrying it
        {"nm-main-yes", "nm-confd-othersection", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mainDir) + " + " + c.confDir);
        useConfiguration(c.mainDir, c.confDir);
        // The search of the files needs no runtime data, so null is enough here; only
        // requiresNetworkManagerChanges() depends on the selected interface.
        Ubuntu1704MacRandomizationCheck check(nullptr);
        EXPECT_EQ(check.networkManagerHasSetting(), c.found);
    }
}

TEST_F(MacRandomizationTest, EmptyConfDirectoryCountsAsAbsent) {
    nrvtest::ScratchDir confd("confd");
    // An empty path also gives an empty listing, so without this check the test could pass without
    // any directory having been made.
    ASSERT_FALSE(confd.path().empty());
    SystemPaths::set(File::NetworkManagerConf, fixture("nm-main-yes/NetworkManager.conf"));
    SystemPaths::set(File::NetworkManagerConfDir, confd.path());
    Ubuntu1704MacRandomizationCheck check(nullptr);
    EXPECT_TRUE(check.getFilesInDirectory(confd.path()).empty());
    EXPECT_FALSE(check.networkManagerHasSetting());
}

TEST_F(MacRandomizationTest, DirectoryListing) {
    Ubuntu1704MacRandomizationCheck check(nullptr);
    std::vector<std::string> names = check.getFilesInDirectory(fixture("nm-confd-with"));
    // Directory entries come in no fixed order, so they are sorted before the comparison. The
    // exact match also rules out "." and ".." in the listing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"10-other.conf", "90-mac.conf"}));
    EXPECT_TRUE(check.getFilesInDirectory("").empty());
    EXPECT_TRUE(check.getFilesInDirectory(fixture("no-such-dir")).empty());
}

TEST_F(MacRandomizationTest, WarningOnlyForWirelessOnUbuntu1704) {
    struct Case {
        const char* osRelease;
        int interfaceType;
        const char* mainDir;
        bool warn;
    };
    // A warning needs all three conditions: Ubuntu 17.04, a wireless interface and the setting not
    // found. Each other row breaks just one of them, the second by using a main file that already
    // has the setting.
    const Case cases[] = {
        {"os-release-ubuntu1704", nrv::INTERFACE_TYPE_WIRELESS, "nm-main-yes", true},
        {"os-release-ubuntu1704", nrv::INTERFACE_TYPE_WIRELESS, "nm-main-no", false},
        {"os-release-ubuntu1704", nrv::INTERFACE_TYPE_WIRED, "nm-main-yes", false},
        {"os-release-ubuntu2204", nrv::INTERFACE_TYPE_WIRELESS, "nm-main-yes", false},
        {"os-release-fedora39", nrv::INTERFACE_TYPE_WIRELESS, "nm-main-yes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.osRelease) + " " + c.mainDir);
        SystemPaths::set(File::OsRelease, fixture(c.osRelease));
        // With no conf.d directory the main file alone decides whether the setting is found.
        useConfiguration(c.mainDir, "no-such-dir");
        nrv::RuntimeData runtime;
        nrv::NetworkInterfaceData selected;
        selected.interfaceType = c.interfaceType;
        runtime.setSelectedInterface(&selected);
        Ubuntu1704MacRandomizationCheck check(&runtime);
        EXPECT_EQ(check.requiresNetworkManagerChanges(), c.warn);
    }
}

TEST_F(MacRandomizationTest, NoRuntimeDataNoWarning) {
    // Without runtime data there is no interface to judge, so the answer must be false whatever
    // the machine running the test has installed.
    Ubuntu1704MacRandomizationCheck check(nullptr);
    EXPECT_FALSE(check.requiresNetworkManagerChanges());
}

}  // namespace
