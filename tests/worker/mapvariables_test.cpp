// Dollar-brace variables against a parsed configuration and the doubled Linux layer (Ubuntu 16.04,
// wlan0).
#include "worker/mapvariables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "os/networkinterfacedata.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/worker/doubledsessiontest.h"

namespace {

using nrvtest::settingXml;

class MapVariablesTest : public nrvtest::DoubledSessionTest {
protected:
    void SetUp() override
    {
        DoubledSessionTest::SetUp();
        std::string sections =
            "<section id=\"0\">" + settingXml(7, "seven") + settingXml(5, "a${SETTING_5}b") +
            settingXml(6, "${SETTING_8}") + settingXml(8, "${Setting_6}") + settingXml(9, "x${SETTING_40012}y") +
            settingXml(12, "${SETTING_") + "</section><section id=\"1\">" + settingXml(40012, "CorpWiFi") +
            "</section><section id=\"2\">";
        // Each setting doubles the references of the next: 2^7 values in all, far past the budget.
        for (int id = 20; id < 27; ++id) {
            sections += settingXml(id, "${SETTING_" + std::to_string(id + 1) + "}${SETTING_" +
                                           std::to_string(id + 1) + "}");
        }
        sections += settingXml(27, "z") + "</section>";
        std::string document = nrvtest::networkDocument(
            "<refresh_url>https://cfg.example.test/dir/refresh.xml</refresh_url>",
            nrvtest::itemXml("Staff", nrvtest::profileXml("Wireless", nrvtest::ubuntuConditions(2), "", sections)));
        loadDocument(document);
        selectFirstItemAndProfile();
        session.setUsername("jdoe");
        session.setEnrollmentId("Enrollment-1234");
        session.setAuthorizationToken("TOKEN-abcd");
        selectInterface(nrv::linuxdouble::standardWirelessInterface().get());
    }

    void selectInterface(nrv::NetworkInterfaceData* record)
    {
        nrv::NetworkInterfaceData* earlier = session.getSelectedInterface();
        session.setSelectedInterface(record);
        delete earlier;
    }
};

struct Case {
    const char* text;
    const char* want;
};

TEST_F(MapVariablesTest, EveryVariableAndTheLineBreakMarkup)
{
    const Case cases[] = {
        {"${VERSION}", "1.0"},
        {"${USERNAME}/${user_name}", "jdoe/jdoe"},
        {"${USERNAME_R1}${USERNAME_R2}${Username_L1}${USERNAME_L2}", "eoejjd"},
        {"${ENROLLMENT_GUID} ${AUTHORIZATION_TOKEN}", "Enrollment-1234 TOKEN-abcd"},
        {"${OS}|${DOMAIN}|${OS_SP}|${OS_VERSION}|${FULL_OS}|${ARCH}", "Ubuntu||0|16.4|16.4.0|x86_64"},
        {"${COMPUTER_NAME}|${COMPUTER_MANUFACTURER}|${COMPUTER_MODEL}",
         "test-host|Test Manufacturer|Test Model"},
        {"${LANGUAGE_2}|${LANGUAGE_3}|${COUNTRY_2}|${COUNTRY_3}|${CURRENT_USER}", "EN||US||tester"},
        {"${BASE_URL}", "https://cfg.example.test/dir"},
        {"${SSID}", "CorpWiFi"},
        {"${DRIVER_PROVIDER}|${DRIVER_VERSION}|${NIC_PROVIDER}|${NETWORK_CONNECTION}", "|1.0|Test Radio Inc.|"},
        {"${PHYSICAL_NIC_NAME}|${PHYSICAL_INTERFACE}|${INTERFACE_TYPE}", "Wireless interface wlan0|wlan0|2"},
        {"${NIC_DETAILS}", "[NetworkInterface name : Wireless interface wlan0  physical: wlan0]"},
        {"${MAC_ADDRESS} ${IP_ADDRESS}", "00:11:22:33:44:55 192.168.1.23"},
        // Every occurrence, any case; unknown names and names without braces stay.
        {"${username}${USERNAME}${UserName}", "jdoejdoejdoe"},
        {"${NO_SUCH_NAME} $USERNAME ${USERNAME", "${NO_SUCH_NAME} $USERNAME ${USERNAME"},
        // Settings of the selected profile: sections 0, 1, 2; digits as written; absent ones empty.
        {"${SETTING_40012} ${SETTING_007} [${SETTING_80020}]", "CorpWiFi seven []"},
        {"${SETTING_9}", "xCorpWiFiy"},
        // What cannot be replaced is passed over, and whatever follows is still replaced.
        {"${SETTING_12 ${SETTING_7}", "${SETTING_12 seven"},
        {"${SETTING_abc} ${SETTING_7}", "${SETTING_abc} seven"},
        {"${SETTING_12}", "${SETTING_"},
        {"${SETTING_5}", "a${SETTING_5}b"},
        {"${SETTING_6}", "${Setting_6}"},
        // Line breaks: "//" outside texts beginning with "http", two backslashes everywhere.
        {"one//two", "one\ntwo"},
        {"///", "\n/"},
        {"http://host//x", "http://host//x"},
        // A "//" right after a URL's scheme ("scheme:") is part of the URL wherever it stands;
        // any other "//" in the same text is still a line break.
        {"see http://host", "see http://host"},
        {"Please see https://help.example.org//Hours: 8//18", "Please see https://help.example.org\nHours: 8\n18"},
        {"(nrvs://host/a) and svn+ssh://h, x-1.y://z", "(nrvs://host/a) and svn+ssh://h, x-1.y://z"},
        {"://x 1a://y a.://z", ":\nx 1a:\ny a.://z"},
        {"http://host\\\\x", "http://host\nx"},
        // Markup is turned before the variables, so a "//" a value brings stays.
        {"${BASE_URL}//", "https://cfg.example.test/dir\n"},
        {" \t\r\n", " \t\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nrv::MapVariables(&session).map(c.text), c.want);
    }
}

TEST_F(MapVariablesTest, UrlEncodingCoversValuesAndLineBreaksOnly)
{
    session.setUsername("j doe&x-y.z");
    const Case cases[] = {
        {"u=${USERNAME}&v=${VERSION}", "u=j%20doe%26x%2Dy%2Ez&v=1%2E0"},
        {"a//b", "a%0Ab"},
        {"see https://h//x", "see https://h%0Ax"},
        {"${SETTING_40012}", "CorpWiFi"},
        // An encoded value holds no "${": nothing inside it is expanded.
        {"${SETTING_9}", "x%24%7BSETTING_40012%7Dy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nrv::MapVariables(&session).map(c.text, true), c.want);
    }
}

TEST_F(MapVariablesTest, TheSsidBelongsToWirelessInterfacesOnly)
{
    selectInterface(nrv::linuxdouble::standardWiredInterface().get());
    EXPECT_EQ(nrv::MapVariables(&session).map("${SSID} on ${PHYSICAL_INTERFACE}"), "${SSID} on eth0");

    // Without a selected interface the SSID is filled in and the interface's variables stay.
    selectInterface(nullptr);
    EXPECT_EQ(nrv::MapVariables(&session).map("${SSID} on ${PHYSICAL_INTERFACE}"), "CorpWiFi on ${PHYSICAL_INTERFACE}");
}

TEST_F(MapVariablesTest, ShortUserNamesAndTheBaseUrl)
{
    nrv::MapVariables variables(&session);
    EXPECT_EQ(variables.getShortUsername("a", true, 1), "a");
    EXPECT_EQ(variables.getShortUsername("a", true, 2), "");
    EXPECT_EQ(variables.getShortUsername("a", false, 2), "");
    EXPECT_EQ(variables.getShortUsername("  ", false, 1), "");

    const Case urls[] = {
        {"https://cfg.example.test/dir/refresh.xml", "https://cfg.example.test/dir"},
        {"https://cfg.example.test", "https:/"},
        {"no-slash", "no-slash"},
        {"  ", "  "},
    };
    for (const Case& c : urls) {
        SCOPED_TRACE(c.text);
        session.getConfigurationData()->mRefreshUrl = c.text;
        EXPECT_EQ(variables.getBaseUrl(), c.want);
    }
}

TEST_F(MapVariablesTest, ReferencesThatMultiplyStopAtTheBudgetWithOneWarning)
{
    std::string result = nrv::MapVariables(&session).map("${SETTING_20}");

    // 128 values would come out without the budget; the text ends all the same.
    const auto values = std::count(result.begin(), result.end(), 'z');
    EXPECT_GT(values, 0);
    EXPECT_LT(values, 128);
    EXPECT_NE(result.find("${SETTING_"), std::string::npos);
    int warnings = 0;
    for (const std::string& line : callbacks.logLines) {
        warnings += line.find("Too many setting values were substituted") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
