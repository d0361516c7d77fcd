/*
 * Checks how a version text turns into three numbers and a normalised text, and how those numbers
 * are then compared with a wanted OS name and version. Parsing either fills major, minor and
 * service pack together or reports failure, and -1 stands for a number that is not known yet. The
 * comparison helpers take a pointer to such a record and answer false for null.
 */
#include "os/osversiondata.h"
#include "os/versionhelperbase.h"

#include <gtest/gtest.h>

namespace nrv {
namespace {

TEST(OsVersionDataTest, ParsesAndNormalisesVersions) {
    struct Case {
        const char* text;
        bool parsed;
        int major;
        int minor;
        int servicePack;
        const char* normalised;
    };
    // Missing parts count as 0 and leading zeros vanish, so "16.04" gives 16, 4, 0 and is
    // rewritten as "16.4.0"; a fourth part is dropped. One bad part fails the whole text: "1.2.z"
    // leaves all three numbers at -1 and the text as given.
    const Case cases[] = {
        {"16.04", true, 16, 4, 0, "16.4.0"},
        {"10,2,5", true, 10, 2, 5, "10.2.5"},
        {"7", true, 7, 0, 0, "7.0.0"},
        {"7.x", false, -1, -1, -1, "7.x"},
        {"1.2.3.4", true, 1, 2, 3, "1.2.3"},
        {"abc", false, -1, -1, -1, "abc"},
        {"17.10", true, 17, 10, 0, "17.10.0"},
        {"x.1", false, -1, -1, -1, "x.1"},
        {"1.2.z", false, -1, -1, -1, "1.2.z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OsVersionData data;
        EXPECT_EQ(data.setOsVersion(c.text), c.parsed);
        EXPECT_EQ(data.majorVersion, c.major);
        EXPECT_EQ(data.minorVersion, c.minor);
        EXPECT_EQ(data.servicePackNumber, c.servicePack);
        EXPECT_EQ(data.osVersion, c.normalised);
    }
}

TEST(OsVersionDataTest, UnparsableTextsLeaveNumbersAlone) {
    // Both separators, and blank texts, are refused without touching numbers parsed before.
    for (const char* text : {"10,2.5", "", "   ", "\t\r\n"}) {
        SCOPED_TRACE(text);
        // Starting from 12, 4, 0 makes a partial overwrite visible, which a fresh record full of
        // -1 could hide.
        OsVersionData data("12.04");
        EXPECT_FALSE(data.setOsVersion(text));
        EXPECT_EQ(data.majorVersion, 12);
        EXPECT_EQ(data.minorVersion, 4);
        EXPECT_EQ(data.servicePackNumber, 0);
        // The refused text is still stored, so after a failure osVersion no longer describes the
        // numbers beside it.
        EXPECT_EQ(data.osVersion, text);
    }
}

TEST(OsVersionDataTest, ConstructorsAndServicePack) {
    OsVersionData fresh;
    EXPECT_EQ(fresh.osName, "");
    EXPECT_EQ(fresh.osVersion, "");
    EXPECT_EQ(fresh.majorVersion, -1);
    EXPECT_EQ(fresh.minorVersion, -1);
    EXPECT_EQ(fresh.servicePackNumber, -1);

    OsVersionData ubuntu("16.04");
    EXPECT_EQ(ubuntu.servicePack, "0");
    ubuntu.osName = "Ubuntu";
    ubuntu.osCodename = "xenial";
    // Changing the service pack rebuilds osVersion from all three numbers: "16.4.0" becomes
    // "16.4.3".
    ubuntu.setOsServicePackNumber(3);
    EXPECT_EQ(ubuntu.osVersion, "16.4.3");

    OsVersionData copy(&ubuntu);
    EXPECT_EQ(copy.osName, "Ubuntu");
    EXPECT_EQ(copy.osCodename, "xenial");
    EXPECT_EQ(copy.majorVersion, 16);
    EXPECT_EQ(copy.minorVersion, 4);
    EXPECT_EQ(copy.servicePackNumber, 3);
    EXPECT_EQ(copy.servicePack, "3");
    EXPECT_EQ(copy.osVersion, "16.4.3");

    OsVersionData abc("abc");
    EXPECT_EQ(abc.majorVersion, -1);
    EXPECT_EQ(abc.osVersion, "abc");
}

TEST(OsVersionDataTest, ReadyToCompareParsesWhenNeeded) {
    OsVersionData data;
    // Assigning the field directly parses nothing; the numbers stay at -1 until the readiness
    // check reads the text.
    data.osVersion = "12.04";
    EXPECT_TRUE(data.dataValuesAreReadyToCompare());
    EXPECT_EQ(data.majorVersion, 12);
    EXPECT_EQ(data.minorVersion, 4);
    EXPECT_EQ(data.servicePackNumber, 0);

    OsVersionData bad;
    bad.osVersion = "abc";
    EXPECT_FALSE(bad.dataValuesAreReadyToCompare());

    // Numbers set by hand without a service pack get one of 0.
    OsVersionData manual;
    manual.majorVersion = 5;
    manual.minorVersion = 1;
    EXPECT_TRUE(manual.dataValuesAreReadyToCompare());
    EXPECT_EQ(manual.servicePackNumber, 0);
    EXPECT_EQ(manual.osVersion, "5.1.0");
}

TEST(VersionHelperBaseTest, ExactAndMinimumVersionTests) {
    OsVersionData data("17.4");
    data.osName = "ubuntu";
    // Names match regardless of case, and an empty wanted name, as in the next check, accepts
    // whatever name the record has.
    EXPECT_TRUE(VersionHelperBase::isOsVersion(&data, "Ubuntu", 17, 4));
    EXPECT_TRUE(VersionHelperBase::isOsVersion(&data, "", 17, 4));
    EXPECT_FALSE(VersionHelperBase::isOsVersion(&data, "Fedora", 17, 4));
    EXPECT_FALSE(VersionHelperBase::isOsVersion(&data, "Ubuntu", 17, 10));
    EXPECT_FALSE(VersionHelperBase::isOsVersion(nullptr, "", 17, 4));

    struct Case {
        const char* version;
        bool atLeast;
    };
    // Parts compare as whole numbers, major first: 17.10 passes because 10 is above 4, 18.0 passes
    // although its minor is 0, and 16.10 fails on the major alone.
    const Case cases[] = {{"17.10", true}, {"18.0", true}, {"17.4", true}, {"16.10", false}, {"17.3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        OsVersionData candidate(c.version);
        candidate.osName = "Ubuntu";
        EXPECT_EQ(VersionHelperBase::isVersionOrGreater(&candidate, "ubuntu", 17, 4), c.atLeast);
        EXPECT_FALSE(VersionHelperBase::isVersionOrGreater(&candidate, "Fedora", 17, 4));
    }
    EXPECT_FALSE(VersionHelperBase::isVersionOrGreater(nullptr, "", 1, 0));
}

}  // namespace
}  // namespace nrv
