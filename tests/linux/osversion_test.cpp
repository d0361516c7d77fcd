// OS identification from fixture release, host-name and DMI files.
#include "linux/linuxversionhelper.h"
#include "linux/osversion.h"
#include "linux/systempaths.h"
#include "tests/support/scratchdir.h"
#include "util/logger.h"
#include "util/stringtools.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace {

using nrv::LinuxVersionHelper;
using nrv::OsVersion;
using nrv::OsVersionData;
using nrv::SystemPaths;
using File = nrv::SystemPaths::File;

// An empty name stands for a file that does not exist, which is how the tables below express a
// missing source. It does not mean an empty file; "dmi-empty" is used for that.
std::string fixture(const std::string& name) {
    return name.empty() ? std::string(NRV_TEST_SOURCE_DIR "/data/no-such-file") : NRV_TEST_SOURCE_DIR "/data/" + name;
}

class OsVersionTest : public ::testing::Test {
protected:
    // Path overrides are shared by the whole process. TearDown also runs after a failed ASSERT, so
    // no test leaves its fixtures to the next one.
    void TearDown() override { SystemPaths::reset(); }
};

TEST_F(OsVersionTest, DistributionFromReleaseFiles) {
    struct Case {
        const char* osRelease;
        const char* lsbRelease;
        bool record;
        const char* name;
        int major;
        int minor;
        const char* codename;
        bool fedora;
        bool supportedName;  // named as the supported-OS rule expects ("ubuntu" or "fedora")
    };
    // The rows fix the precedence: os-release wins when it has a version, so the first gives 17.4
    // although its lsb-release says 16.4. Without a version there, lsb-release supplies the whole
    // record, and only then is a codename expected. With neither, there is no record. A minor
    // version of "04" becomes 4, and an absent one becomes 0.
    const Case cases[] = {
        {"os-release-ubuntu1704", "lsb-release-ubuntu1604", true, "Ubuntu", 17, 4, "", false, true},
        {"os-release-ubuntu2204", "", true, "Ubuntu", 22, 4, "", false, true},
        {"os-release-fedora25", "", true, "Fedora", 25, 0, "", true, true},
        {"os-release-fedora39", "", true, "Fedora", 39, 0, "", true, true},  // NAME is "Fedora Linux"
        {"os-release-debian12", "", true, "Debian", 12, 0, "", false, false},
        {"os-release-noid", "", true, "Ubuntu", 16, 4, "", false, true},     // no ID: the NAME decides
        {"os-release-noversion", "lsb-release-ubuntu1604", true, "Ubuntu", 16, 4, "xenial", false, true},
        {"os-release-noversion", "", false, "", -1, -1, "", false, false},
        {"", "lsb-release-ubuntu1604", true, "Ubuntu", 16, 4, "xenial", false, true},
        {"", "", false, "", -1, -1, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.osRelease) + " / " + c.lsbRelease);
        SystemPaths::set(File::OsRelease, fixture(c.osRelease));
        SystemPaths::set(File::LsbRelease, fixture(c.lsbRelease));
        OsVersion version(nullptr);
        // The caller owns the returned record, and it may be null.
        std::unique_ptr<OsVersionData> data(version.getVersionData());
        ASSERT_EQ(data != nullptr, c.record);
        // Rows that expect no record end here, so their -1 and empty values are never compared.
        if (!data) {
            continue;
        }
        EXPECT_EQ(data->osName, c.name);
        EXPECT_EQ(data->majorVersion, c.major);
        EXPECT_EQ(data->minorVersion, c.minor);
        EXPECT_EQ(data->osCodename, c.codename);
        EXPECT_EQ(LinuxVersionHelper::isFedora(data.get()), c.fedora);
        // The name is lower-cased first, so the rule depends on the exact word but not on its
        // case. "Fedora Linux" would fail it, which is why the name has to be reduced to "Fedora".
        const std::string lower = nrv::StringTools::stringToLower(data->osName);
        EXPECT_EQ(lower == "ubuntu" || lower == "fedora", c.supportedName);
    }
}

// Quotes around the ID are dropped and its case is ignored. An ID that is not recognised, such as
// linuxmint, gives an empty name rather than being passed through.
TEST_F(OsVersionTest, DistributionNameForId) {
    EXPECT_EQ(OsVersion::distributionNameForId("fedora"), "Fedora");
    EXPECT_EQ(OsVersion::distributionNameForId("\"ubuntu\""), "Ubuntu");
    EXPECT_EQ(OsVersion::distributionNameForId("Debian"), "Debian");
    EXPECT_EQ(OsVersion::distributionNameForId("linuxmint"), "");
    EXPECT_EQ(OsVersion::distributionNameForId(""), "");
}

TEST_F(OsVersionTest, UbuntuVersionTests) {
    struct Case {
        const char* name;
        const char* version;
        bool is1704;
        bool orHigher;
        bool ubuntu;
    };
    // The name is compared without regard to case. 17.10 is not 17.04 but counts as higher, and
    // Fedora with version 17.04 fails all three checks, so the number alone is not enough.
    const Case cases[] = {
        {"Ubuntu", "17.04", true, true, true},  {"ubuntu", "17.10", false, true, true},
        {"Ubuntu", "18.04", false, true, true}, {"Ubuntu", "16.04", false, false, true},
        {"Fedora", "17.04", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.version);
        OsVersionData data;
        data.osName = c.name;
        ASSERT_TRUE(data.setOsVersion(c.version));
        EXPECT_EQ(LinuxVersionHelper::isUbuntu1704(&data), c.is1704);
        EXPECT_EQ(LinuxVersionHelper::isUbuntu1704OrHigher(&data), c.orHigher);
        EXPECT_EQ(LinuxVersionHelper::isUbuntu(&data), c.ubuntu);
    }
    // All four checks accept a null record and answer false, so a caller may pass on the result of
    // a failed identification.
    EXPECT_FALSE(LinuxVersionHelper::isUbuntu(nullptr));
    EXPECT_FALSE(LinuxVersionHelper::isFedora(nullptr));
    EXPECT_FALSE(LinuxVersionHelper::isUbuntu1704(nullptr));
    EXPECT_FALSE(LinuxVersionHelper::isUbuntu1704OrHigher(nullptr));
}

TEST_F(OsVersionTest, LocaleCodes) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // The language is cut to two upper-case letters, so "ast" becomes "AS". A numeric region such
    // as 419 gives no country, and C and POSIX give neither code. The last row has the form
    // setlocale returns when categories differ; its LC_CTYPE part, pt_BR, decides.
    const Case cases[] = {
        {"en_US.UTF-8", "EN", "US"},
        {"de_DE@euro", "DE", "DE"},
        {"fr_CA", "FR", "CA"},
        {"ast_ES.UTF-8", "AS", "ES"},
        {"es_419.UTF-8", "ES", ""},
        {"nl", "NL", ""},
        {"C", "", ""},
        {"C.UTF-8", "", ""},
        {"POSIX", "", ""},
        {"", "", ""},
        {"LC_CTYPE=pt_BR.UTF-8;LC_NUMERIC=C;LC_TIME=C", "PT", "BR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(OsVersion::languageFromLocaleName(c.locale), c.language);
        EXPECT_EQ(OsVersion::countryFromLocaleName(c.locale), c.country);
    }
}

TEST_F(OsVersionTest, ProcessLocaleCodes) {
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the settings of the
    // machine running the test do not matter.
    setenv("LC_ALL", "C.UTF-8", 1);
    OsVersion version(nullptr);
    EXPECT_EQ(version.getLocaleLaungage2(), "");
    EXPECT_EQ(version.getCountry2(), "");
    EXPECT_EQ(version.getLocaleLanguage3(), "");
    EXPECT_EQ(version.getCountry3(), "");
}

// The program sets its locale once, before any thread runs; the OS facts, made later on the worker
// thread, must not set it again while the window formats text.
TEST_F(OsVersionTest, MakingOneLeavesTheProcessLocaleAlone) {
    setenv("LC_ALL", "C.UTF-8", 1);
    // The process locale is deliberately set to something other than the environment's value. Had
    // the constructor adopted the environment, the query below would show C.UTF-8 instead of "C".
    ASSERT_NE(setlocale(LC_ALL, "C"), nullptr);
    OsVersion version(nullptr);
    // A null second argument only asks for the current locale and changes nothing.
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C");
}

// Nothing is set up beforehand, so the same answers are expected on whatever machine runs the
// test, including "32" and "x86" on a 64-bit one.
TEST_F(OsVersionTest, FixedAnswers) {
    OsVersion version(nullptr);
    EXPECT_EQ(version.getFamily(), "Linux");
    EXPECT_EQ(version.getBitDepth(), "32");
    EXPECT_EQ(version.getOsArch(), "x86");
    EXPECT_EQ(version.getNtDomainName(), "");
    EXPECT_EQ(version.getCalculatedOsName(), "");
}

TEST_F(OsVersionTest, ComputerNameIsMaskedWholeAndUndecorated) {
    nrvtest::ScratchDir dir("osversion");
    const std::string logPath = dir / "test.log";
    // The logger is a process-wide instance; it is pointed at a scratch file so that the written
    // text can be read back.
    ASSERT_TRUE(nrv::Logger::getInstance()->create(logPath, "OsVersionTest", "1"));

    SystemPaths::set(File::Hostname, fixture("hostname-dotted"));
    OsVersion version(nullptr);
    // This call has to come before the log line: asking for the name is what makes the logger mask
    // it from then on.
    EXPECT_EQ(version.getComputerName(), "host-7.corp.example.org");
    nrv::Logger::getInstance()->logInfo("seen host-7.corp.example.org and host-7 alone");

    const std::string logged = nrvtest::readFile(logPath);
    EXPECT_NE(logged.find("seen [ComputerName]"), std::string::npos) << logged;
    // The short host name, the part before the first dot, must be masked on its own too.
    EXPECT_NE(logged.find("and [ComputerName] alone"), std::string::npos) << logged;
    // The full name begins with "host-7", so this one search rules out both forms anywhere in the
    // log.
    EXPECT_EQ(logged.find("host-7"), std::string::npos) << logged;

    SystemPaths::set(File::Hostname, fixture(""));
    EXPECT_EQ(version.getComputerName(), "");
}

TEST_F(OsVersionTest, ManufacturerAndModelFromDmi) {
    struct Case {
        const char* vendor;
        const char* productName;
        const char* productVersion;
        const char* wantVendor;
        const char* wantModel;
    };
    // The product name is preferred, and the version replaces it when the name is missing or the
    // invalid placeholder. If there is no version either, the placeholder is still returned, as in
    // the fourth row. An empty file counts the same as a missing one.
    const Case cases[] = {
        {"dmi-sys_vendor", "dmi-product_name", "dmi-product_version", "Example Vendor Inc.", "ThinkThing X1"},
        {"", "dmi-product_name-invalid", "dmi-product_version", "", "Gen 9"},
        {"dmi-empty", "", "dmi-product_version", "", "Gen 9"},
        {"dmi-sys_vendor", "dmi-product_name-invalid", "", "Example Vendor Inc.", "INVALID"},
        {"dmi-sys_vendor", "", "", "Example Vendor Inc.", ""},
        {"dmi-sys_vendor", "dmi-empty", "dmi-empty", "Example Vendor Inc.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vendor) + " " + c.productName + " " + c.productVersion);
        SystemPaths::set(File::DmiSysVendor, fixture(c.vendor));
        SystemPaths::set(File::DmiProductName, fixture(c.productName));
        SystemPaths::set(File::DmiProductVersion, fixture(c.productVersion));
        // A new object is made for each row, after the paths are set, so nothing read for an
        // earlier row can carry over.
        OsVersion version(nullptr);
        EXPECT_EQ(version.getComputerManufacturer(), c.wantVendor);
        EXPECT_EQ(version.getComputerModel(), c.wantModel);
    }
}

TEST_F(OsVersionTest, CurrentUserIsTheEffectiveUser) {
    OsVersion version(nullptr);
    // The expected name comes from the effective user ID, not the real one, which can differ under
    // setuid. The entry is in storage owned by the C library and must not be freed.
    const passwd* entry = getpwuid(geteuid());
    // An ID without a passwd entry, as can happen in a container, stops the test here before the
    // null pointer is used.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(version.getCurrentUser(), entry->pw_name);
}

}  // namespace
