/*
 * Pins the exact XML text and client id that OsCommonCode builds from a doubled Linux machine. The
 * fixture resets that machine and installs its interfaces into a RuntimeData, through which
 * OsCommonCode reads. Tests either pass in an interface record directly or alter
 * linuxdouble::machine() and then ask for a fragment. The machine is shared state, so a test
 * needing several variants resets it and fills a new RuntimeData for each. The id is checked
 * twice: that it changes with its inputs, and that it equals an MD5 over a byte string put
 * together by hand.
 */
#include "os/oscommoncode.h"

#include "os/networkinterfacedata.h"
#include "os/osversiondata.h"
#include "tests/linuxdouble/doubleinterfaces.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/util/capturedlog.h"
#include "worker/runtimedata.h"

#include "linux/ossystemhardware.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <functional>

#include <memory>
#include <set>

namespace nrv {
namespace {

// Members are built in declaration order, so the log capture exists before the runtime, and the
// runtime before code receives its address. SetUp runs after all three, so code sees the
// interfaces only by looking at the runtime at call time.
class OsCommonCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The machine is shared between tests, so it must be reset before its interfaces are
        // installed; otherwise changes made by an earlier test would be installed too.
        linuxdouble::reset();
        linuxdouble::installInterfaces(&runtime);
    }

    test::CapturedLog log;
    RuntimeData runtime;
    OsCommonCode code{&runtime};
};

// MAC, Type and Driver are written even when they hold nothing, while an unset friendly name, OS
// name or manufacturer leaves no element behind.
TEST_F(OsCommonCodeTest, WiredInterfaceWithOnlyMacAndType) {
    NetworkInterfaceData record;
    record.macAddress = "00:11:22:33:44:55";
    record.interfaceType = 1;
    EXPECT_EQ(code.getCommonXmlForSingleInterface(&record),
              "<MAC>00:11:22:33:44:55</MAC><Type>1</Type><Driver></Driver>");

    // A record nobody filled in carries type -2, and that number is printed as it stands.
    NetworkInterfaceData untyped;
    EXPECT_EQ(code.getCommonXmlForSingleInterface(&untyped), "<MAC></MAC><Type>-2</Type><Driver></Driver>");
}

TEST_F(OsCommonCodeTest, FullWirelessInterface) {
    NetworkInterfaceData record;
    record.macAddress = "AA:BB:CC:DD:EE:FF";
    record.friendlyName = "Wi-Fi";
    record.interfaceName = "wlan0";
    record.manufacturer = "Maker";
    record.interfaceType = 2;
    record.driverProvider = "Prov";
    record.driverVersion = "1.2";
    record.setChipset("chip");
    record.setCurrentSpeed("54");
    record.setMaxSpeed("300");
    record.setModel("M1");
    // 0x6 sets bits 0x2 and 0x4, which give TKIP and CCMP. 0x3C sets bits 0x4 to 0x20, which give
    // the four WPA and RSN names. BitSetNames tests the same values directly.
    record.setEncryptionSupported(0x6);
    record.setAuthenticationSupported(0x3C);
    record.setPhysSupported("2.4Ghz ");
    record.setSignalStrength("70");
    record.setDriverName("iwl");
    record.setDriverDate("2019");
    log.mark();
    EXPECT_EQ(code.getCommonXmlForSingleInterface(&record),
              "<MAC>AA:BB:CC:DD:EE:FF</MAC><FriendlyName>Wi-Fi</FriendlyName><OsName>wlan0</OsName>"
              "<Manufacturer>Maker</Manufacturer><Type>2</Type><Chipset>chip</Chipset>"
              "<CurrentSpeed>54</CurrentSpeed><MaxSpeed>300</MaxSpeed><Model>M1</Model>"
              "<EncryptionSupported>CCMP TKIP </EncryptionSupported>"
              "<AuthenticationSupported>RSN RSN-PSK WPA WPA-PSK </AuthenticationSupported>"
              "<WifiPhysSupported>2.4Ghz </WifiPhysSupported><SignalStrength>70</SignalStrength>"
              "<Driver><Name>iwl</Name><Date>2019</Date><Provider>Prov</Provider><Version>1.2</Version></Driver>");
    // Building a wireless fragment asks the machine for a signal strength update once; the record
    // still holds 70 afterwards, and that is what gets printed.
    EXPECT_EQ(linuxdouble::machine().updateSignalStrengthCalls, 1);
    EXPECT_TRUE(log.contains("*DEBUG* Attempting to get a signal strength value..."));
}

// With no capabilities set, the encryption, authentication and other wireless elements are left
// out instead of being written empty. The signal text is copied unchanged, minus sign included.
TEST_F(OsCommonCodeTest, WirelessWithoutCapabilitiesStillReportsTypeAndSignal) {
    NetworkInterfaceData record;
    record.interfaceType = 2;
    record.setSignalStrength("-61");
    EXPECT_EQ(code.getCommonXmlForSingleInterface(&record),
              "<MAC></MAC><Type>2</Type><SignalStrength>-61</SignalStrength><Driver></Driver>");
}

TEST_F(OsCommonCodeTest, ValuesAreEscapedForWellFormedXml) {
    NetworkInterfaceData record;
    record.friendlyName = "R&D <lab>";
    record.interfaceType = 1;
    EXPECT_EQ(code.getCommonXmlForSingleInterface(&record),
              "<MAC></MAC><FriendlyName>R&amp;D &lt;lab&gt;</FriendlyName><Type>1</Type><Driver></Driver>");
    // This is changed after SetUp has installed the interfaces and still shows up, so the computer
    // name is fetched when the fragment is built.
    linuxdouble::machine().computerName = "A&B";
    EXPECT_NE(code.getCommonXmlForOs().find("<ComputerName>A&amp;B</ComputerName>"), std::string::npos);
}

// Names come out in a fixed order, not in bit order: 0x6 gives CCMP (0x4) before TKIP (0x2). Each
// name is followed by a space, so a result that is not empty ends with one. Bits without a name,
// such as 0x40, add nothing. The two tables differ: 0x20 stands for RSN-PSK in authentication but
// adds no encryption name.
TEST_F(OsCommonCodeTest, BitSetNames) {
    struct Case {
        unsigned int bits;
        const char* encryption;
        const char* authentication;
    };
    const Case cases[] = {
        {0x0, "", ""},
        {0x1F, "CCMP TKIP WEP WEP40 WEP104 ", "OPEN RSN SHARED_KEY WPA WPA-PSK "},
        {0x3C, "CCMP WEP WEP104 ", "RSN RSN-PSK WPA WPA-PSK "},
        {0x6, "CCMP TKIP ", "SHARED_KEY WPA "},
        {0x40, "", ""},
    };
    for (const Case& c : cases) {
        // The trace prints the bits in decimal, so a failure for 0x3C is reported as 60.
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(code.get80211EncryptionTypesAsString(c.bits), c.encryption);
        EXPECT_EQ(code.get80211AuthenticationTypesAsString(c.bits), c.authentication);
    }
}

// Bit 0x1 overrides the rest: 0x3 also holds the Desktop bit 0x2 but gives only Unknown, as does
// 0. Otherwise names are joined by slashes from the lowest bit up, so 0x402 is 0x2 plus 0x400,
// Desktop/Other Embedded. 0x7FE sets all ten named bits. 0x800 lies past them and gives empty
// text, not Unknown.
TEST_F(OsCommonCodeTest, DeviceTypeNames) {
    struct Case {
        unsigned long bits;
        const char* want;
    };
    const Case cases[] = {
        {0x0, "Unknown"},          {0x3, "Unknown"},         {0x1, "Unknown"},
        {0x2, "Desktop"},          {0x6, "Desktop/Laptop"},  {0x402, "Desktop/Other Embedded"},
        {0x800, ""},               {0x7FE, "Desktop/Laptop/Mobile Phone/Tablet/IP Phone/Streaming Video Device/"
                                            "Handheld Game Console/Game Console/Printer/Other Embedded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(code.getStringFromDeviceType(c.bits), c.want);
    }
    // A blank list counts as empty, so the first name gets no slash in front and the blank is
    // dropped.
    EXPECT_EQ(code.addDeviceToList(" ", "Laptop"), "Laptop");
}

TEST_F(OsCommonCodeTest, OsAndHardwareFragments) {
    EXPECT_EQ(code.getCommonXmlForOs(),
              "<OperatingSystem><Name>Ubuntu</Name><Version>16.4.0</Version><ServicePack>0</ServicePack>"
              "<Family>Linux</Family><Bits>32</Bits><ComputerName>test-host</ComputerName>"
              "<Language>EN</Language><Country>US</Country></OperatingSystem>");
    EXPECT_EQ(code.getCommonXmlForHardware(),
              "<Manufacturer>Test Manufacturer</Manufacturer><Model>Test Model</Model>");

    // Empty values follow two rules: language and country keep their empty elements, while a blank
    // computer name and an empty manufacturer lose theirs.
    linuxdouble::machine().language2 = "";
    linuxdouble::machine().country2 = "";
    linuxdouble::machine().computerName = " ";
    linuxdouble::machine().manufacturer = "";
    const std::string os = code.getCommonXmlForOs();
    EXPECT_NE(os.find("<Language></Language><Country></Country>"), std::string::npos);
    EXPECT_EQ(os.find("ComputerName"), std::string::npos);
    EXPECT_EQ(code.getCommonXmlForHardware(), "<Model>Test Model</Model>");
}

TEST_F(OsCommonCodeTest, InterfacesFragmentWrapsEveryRecord) {
    log.mark();
    const std::string xml = code.getCommonXmlForInterfaces();
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test. The next line checks the end by measuring from the last closing tag.
    EXPECT_EQ(xml.rfind("<NetworkInterface><MAC>00:11:22:33:44:55</MAC>", 0), 0u);
    EXPECT_EQ(xml.size() - xml.rfind("</NetworkInterface>"), std::string("</NetworkInterface>").size());
    EXPECT_TRUE(log.contains("*DEBUG* ---> Getting interface information for Ubuntu..."));
    EXPECT_TRUE(log.contains("*DEBUG* ---> Done getting interface information for Ubuntu."));
}

TEST_F(OsCommonCodeTest, MissingRuntimeGivesEmptyText) {
    OsCommonCode orphan(nullptr);
    log.mark();
    EXPECT_EQ(orphan.getCommonXmlForOs(), "");
    EXPECT_EQ(orphan.getCommonXmlForHardware(), "");
    EXPECT_EQ(orphan.getCommonXmlForInterfaces(), "");
    EXPECT_EQ(orphan.getClientId(), "");
    // errors() returns the text without its error prefix. Each of the four calls logs exactly one
    // error, so the index follows the order of the calls above.
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Runtime data is invalid!  Won't generate XML to send to remote server!");
    EXPECT_EQ(errors[2], "Runtime data is invalid in getCommonXmlForInterfaces!");
    EXPECT_EQ(errors[3], "Memory is in an improper state to attempt to generate a client ID!");

    // A valid runtime is not enough: the OS name and version go into the id, so without version
    // data the result is empty text as well.
    linuxdouble::machine().versionDataAvailable = false;
    RuntimeData noVersion;
    linuxdouble::installInterfaces(&noVersion);
    EXPECT_EQ(OsCommonCode(&noVersion).getClientId(), "");
}

// A client id for the current state of the doubled machine, from a fresh session.
std::string clientIdNow() {
    RuntimeData runtime;
    linuxdouble::installInterfaces(&runtime);
    return OsCommonCode(&runtime).getClientId();
}

TEST_F(OsCommonCodeTest, ClientIdIsStableAndFollowsEveryInput) {
    const std::string id = code.getClientId();
    // An MD5 digest has 16 bytes, written as 32 lower-case hex digits.
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(code.getClientId(), id);
    EXPECT_EQ(clientIdNow(), id);

    std::set<std::string> seen{id};
    const std::function<void()> changes[] = {
        [] { linuxdouble::machine().interfaces[0]->macAddress = "00:11:22:33:44:56"; },
        [] { linuxdouble::machine().interfaces[0]->driverVersion = "1.1"; },
        [] { linuxdouble::machine().interfaces[0]->friendlyName = "Other name"; },
        [] {
            // The new interface has only a name, yet it must alter the id, so the id has to cover
            // more than the first interface.
            auto added = std::make_shared<NetworkInterfaceData>();
            added->interfaceName = "eth0";
            linuxdouble::machine().interfaces.push_back(added);
        },
        [] { linuxdouble::machine().osVersion = "16.10"; },
        [] { linuxdouble::machine().osName = "Fedora"; },
    };
    for (const auto& change : changes) {
        // Starting again from the reset machine keeps each variant one change away from the
        // baseline, so changes do not pile up.
        linuxdouble::reset();
        change();
        const std::string changed = clientIdNow();
        EXPECT_EQ(changed.size(), 32u);
        // insert() reports false if the id equals the baseline or the id of any earlier variant.
        EXPECT_TRUE(seen.insert(changed).second) << "a changed machine must get a new id";
    }
}

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        // Two digits and the closing zero fill the three chars. The leading zero is kept, so byte
        // 0x0A becomes "0a" and the text length stays at twice the digest length.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// Rebuilds the digest input by hand, so the order of the fields and the lack of separators are
// fixed here. Reordering or reformatting a field in the product code changes the id of every
// machine. Major and minor version go in as one raw byte each: "16.04" becomes 0x10 0x04, and
// "abc", which has no numbers, becomes 0xFF 0xFF.
TEST_F(OsCommonCodeTest, ClientIdDigestsVersionNumbersAsRawBytes) {
    struct Case {
        const char* version;
        std::string numberBytes;
    };
    // The explicit length of 2 is needed because a string built from the plain literal would stop
    // at the zero byte.
    const Case cases[] = {
        {"16.04", std::string("\x10\x04", 2)},
        {"7", std::string("\x07\x00", 2)},  // the zero byte of minor 0 stays in the input
        {"abc", std::string("\xFF\xFF", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        linuxdouble::reset();
        linuxdouble::machine().osVersion = c.version;
        // The session is created after the version is set, so it cannot hold data from the
        // previous case.
        RuntimeData session;
        linuxdouble::installInterfaces(&session);
        OsSystemHardware hardware(&session);
        std::string input = hardware.getCpuNameAndType() + "2" + hardware.getTotalMemoryInMegabytes();
        input += c.numberBytes;
        input += "Ubuntu";
        input += session.getOsVersionData()->servicePack;
        input += "Test wireless adapter";  // description
        input += "";                       // driver date
        input += "testwifi";               // driver name
        input += "";                       // driver provider
        input += "1.0";                    // driver version
        input += "";                       // connection name
        input += "Wireless interface wlan0";
        input += "wlan0";
        input += "00:11:22:33:44:55";
        input += "Test Radio Inc.";
        EXPECT_EQ(OsCommonCode(&session).getClientId(), md5Hex(input));
    }
}

}  // namespace
}  // namespace nrv
