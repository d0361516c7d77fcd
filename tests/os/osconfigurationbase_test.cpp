/*
 * Exercises the platform-neutral configuration base through a small test platform whose handlers
 * count their calls. Questions about a setting id are first held against the value-only and
 * deprecated lists, and other ids go on to the dispatcher, which asks the platform for a handler.
 * Return codes, log lines and the shared call counter together show which stage answered. Further
 * tests cover default answers, TLS detection, the order of settings, commit, and the XML and
 * client id that rest on OsCommonCode. The selected interface in the runtime has to be set before
 * commit or the session XML can succeed.
 */
#include "os/osconfigurationbase.h"

#include "config/settingelement.h"
#include "os/networkinterfacedata.h"
#include "settings/settinghandlerbase.h"
#include "settings/settingresults.h"
#include "tests/linuxdouble/doubleinterfaces.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/util/capturedlog.h"
#include "worker/runtimedata.h"

#include <gtest/gtest.h>

#include <memory>

namespace nrv {
namespace {

constexpr unsigned long kValueOnlyId = 40012;
constexpr unsigned long kDeprecatedId = 40020;
// Entered in both lists below, to fix which of them is consulted first. kHandledId is in neither.
constexpr unsigned long kBothId = 40030;
constexpr unsigned long kHandledId = 40038;

// Returns a different result for each question, so a test can tell which one was passed on. The
// count is kept by reference in the configuration, where it can be read without access to the
// handler; the configuration must therefore outlive its handlers.
class CountingHandler : public SettingHandlerBase {
public:
    CountingHandler(SettingElement* setting, int& calls) : SettingHandlerBase(nullptr, setting, setting->mId), mCalls(calls) {}
    int settingNeedsToBeFixed() override {
        ++mCalls;
        return SETTING_RESULT_NEEDS_FIX;
    }
    int settingCanBeAutoFixed() override {
        ++mCalls;
        return SETTING_RESULT_CAN_AUTO_FIX;
    }
    int fixSetting() override {
        ++mCalls;
        return SETTING_RESULT_FIXED;
    }

private:
    int& mCalls;
};

// A platform with one handler for every id it is asked about, so that any question that reaches
// the dispatcher base is counted.
class TestConfiguration : public OsConfigurationBase {
public:
    // init() is called here and not left to the base constructor, because virtual calls made while
    // the base is being built would not reach the populate overrides of this class.
    explicit TestConfiguration(RuntimeData* runtime) : OsConfigurationBase(runtime) { init(); }

    // Four ids get a newly allocated handler. Any other id gets null, which the dispatcher reports
    // as an error and answers with SETTING_RESULT_NOT_SUPPORTED.
    SettingHandlerBase* getNewSettingHandler(SettingElement* setting) override {
        return setting->mId == kHandledId || setting->mId == kValueOnlyId || setting->mId == kDeprecatedId ||
                       setting->mId == kBothId
                   ? new CountingHandler(setting, handlerCalls)
                   : nullptr;
    }
    std::string getEapMethodFromConfiguration() override { return eapMethod; }
    std::string getSsidFromConfiguration() override { return "TestNet"; }
    void populateValueOnlySettingIds() override {
        addValueOnlySettingId(kValueOnlyId);
        addValueOnlySettingId(kBothId);
    }
    void populateDeprecatedSettingIds() override {
        addDeprecatedSettingId(kDeprecatedId);
        addDeprecatedSettingId(kBothId);
    }

    int handlerCalls = 0;
    std::string eapMethod = "TLS";
};

class OsConfigurationBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        linuxdouble::reset();
        linuxdouble::installInterfaces(&runtime);
    }

    // The test owns the element and passes raw pointers on, so the returned pointer must be kept
    // alive while the configuration uses it. Only the id is set.
    std::unique_ptr<SettingElement> setting(unsigned long id) {
        auto element = std::make_unique<SettingElement>();
        element->mId = static_cast<uint32_t>(id);
        return element;
    }

    test::CapturedLog log;
    RuntimeData runtime;
    TestConfiguration configuration{&runtime};
};

TEST_F(OsConfigurationBaseTest, ValueOnlyIdsNeverReachAHandler) {
    auto valueOnly = setting(kValueOnlyId);
    log.mark();
    EXPECT_EQ(configuration.settingCanBeAutoFixed(valueOnly.get(), false), SETTING_RESULT_INVALID);
    EXPECT_EQ(configuration.fixSetting(valueOnly.get(), false), SETTING_RESULT_INVALID);
    EXPECT_EQ(configuration.handlerCalls, 0);
    // Value-only ids are turned away without a log line, unlike deprecated ones, which log two.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(configuration.isValueOnlySettingId(kValueOnlyId));
    EXPECT_FALSE(configuration.isValueOnlySettingId(kHandledId));
}

TEST_F(OsConfigurationBaseTest, DeprecatedIdsAreIgnoredWithTheirLines) {
    auto deprecated = setting(kDeprecatedId);
    // lines() is compared as a whole, so both texts, their order and the absence of further lines
    // are fixed. The mark before each call limits the comparison to what that call logged.
    const std::vector<std::string> expectedLines = {
        "*DEBUG* ***  The setting ID 40020 is marked deprecated..",
        "*DEBUG* Setting ID 40020 is deprecated, and will be ignored.",
    };
    log.mark();
    // A deprecated setting counts as being in order, so this question answers OK, while the two
    // questions about fixing it answer INVALID.
    EXPECT_EQ(configuration.settingNeedsToBeFixed(deprecated.get(), false), SETTING_RESULT_OK);
    EXPECT_EQ(log.lines(), expectedLines);
    log.mark();
    EXPECT_EQ(configuration.settingCanBeAutoFixed(deprecated.get(), false), SETTING_RESULT_INVALID);
    EXPECT_EQ(log.lines(), expectedLines);
    log.mark();
    EXPECT_EQ(configuration.fixSetting(deprecated.get(), false), SETTING_RESULT_INVALID);
    EXPECT_EQ(log.lines(), expectedLines);
    EXPECT_EQ(configuration.handlerCalls, 0);

    // Listed as both: the value-only test comes first and answers silently.
    auto both = setting(kBothId);
    log.mark();
    EXPECT_EQ(configuration.fixSetting(both.get(), false), SETTING_RESULT_INVALID);
    EXPECT_EQ(configuration.settingCanBeAutoFixed(both.get(), false), SETTING_RESULT_INVALID);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(OsConfigurationBaseTest, OtherIdsGoToTheDispatcherWhichAlwaysComplains) {
    auto handled = setting(kHandledId);
    EXPECT_EQ(configuration.settingNeedsToBeFixed(handled.get(), false), SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(configuration.settingCanBeAutoFixed(handled.get(), false), SETTING_RESULT_CAN_AUTO_FIX);
    EXPECT_EQ(configuration.fixSetting(handled.get(), false), SETTING_RESULT_FIXED);
    // One call for each of the three questions, so none was answered without a handler and none
    // was asked twice.
    EXPECT_EQ(configuration.handlerCalls, 3);

    // This id is in neither list and the platform has no handler for it, so the null from
    // getNewSettingHandler comes to light here.
    auto unknown = setting(99999);
    log.mark();
    EXPECT_EQ(configuration.settingNeedsToBeFixed(unknown.get(), false), SETTING_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"Unable to create a new setting handler for setting ID '99999'!"});
}

// A null setting is caught before its id is read. All three questions return 2 and log one error
// each, and passing true as the second argument does not silence that error.
TEST_F(OsConfigurationBaseTest, NullSettingIsAnInternalError) {
    log.mark();
    EXPECT_EQ(configuration.settingNeedsToBeFixed(nullptr, true), 2);
    EXPECT_EQ(configuration.settingCanBeAutoFixed(nullptr, true), 2);
    EXPECT_EQ(configuration.fixSetting(nullptr, true), 2);
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[1], "The setting object provided was NULL while attempting to check if a setting could be auto fixed!");
}

// TestConfiguration overrides none of the methods asked here, so these are the answers a platform
// inherits when it supplies nothing of its own.
TEST_F(OsConfigurationBaseTest, NeutralPlatformAnswers) {
    EXPECT_EQ(configuration.currentOsIsSupported(), 1);  // "supported"; the Linux layer may also answer 2
    EXPECT_EQ(configuration.searchForNetworkConfigXmlPath(), "");
    EXPECT_EQ(configuration.getConfigurationUrl(), "");
    EXPECT_EQ(configuration.getConfigurationFileName(), "network_config.xml");
    EXPECT_EQ(configuration.executeOsSpecificPreConfigurationSteps(), 0);
    EXPECT_TRUE(configuration.executeOsSpecificStartupSteps());
    EXPECT_EQ(configuration.executeOsSpecificAlreadyConfiguredSteps(), 0);
    EXPECT_TRUE(configuration.shouldProcessConflictingSsids());
    EXPECT_FALSE(configuration.useOsSpecificSessionId());
    EXPECT_EQ(configuration.getOsSpecificSessionId(), "");
    EXPECT_EQ(configuration.getOsSpecificSessionPropertiesPath(), "");
}

// The comparison covers the whole text and is case-sensitive: "tls" fails on case, and "EAP-TLS"
// fails although it contains the name.
TEST_F(OsConfigurationBaseTest, TlsOnlyForTheExactMethodName) {
    struct Case {
        const char* method;
        bool tls;
    };
    const Case cases[] = {{"TLS", true}, {"tls", false}, {"EAP-TLS", false}, {"PEAP", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        configuration.eapMethod = c.method;
        EXPECT_EQ(configuration.isUsingTls(), c.tls);
    }
}

// The vector is rearranged in place: the certificate setting goes in first and comes out last. The
// elements stay owned by the test, and the comparison is by pointer.
TEST_F(OsConfigurationBaseTest, DependanciesPutEnrolmentLast) {
    auto cert = setting(SETTING_ID_GENERATE_CLIENT_CERTIFICATE);
    auto other = setting(80020);
    std::vector<SettingElement*> settings{cert.get(), other.get()};
    EXPECT_TRUE(configuration.handleSettingDependancies(settings));
    EXPECT_EQ(settings, (std::vector<SettingElement*>{other.get(), cert.get()}));
}

TEST_F(OsConfigurationBaseTest, CommitNeedsASelectedInterface) {
    log.mark();
    // Without a selected interface commit returns 2 and logs an error; once one is set, even an
    // empty record, it returns 0.
    EXPECT_EQ(configuration.commit(), 2);
    EXPECT_TRUE(log.contains("[!!! ERROR !!!] The runtime data, or selected interface was invalid in OsConfiguration::commit()!!"));
    NetworkInterfaceData selected;
    runtime.setSelectedInterface(&selected);
    EXPECT_EQ(configuration.commit(), 0);
}

TEST_F(OsConfigurationBaseTest, HardwareXmlHoldsTheDummyCpuBetweenFragmentsAndMemory) {
    const std::string xml = configuration.getHardwareDataForUpload();
    const std::string head = "<DeviceHardware><Manufacturer>Test Manufacturer</Manufacturer><Model>Test Model</Model>"
                             "<CPU>DummyCPU</CPU><TotalRamInMegs>";
    EXPECT_EQ(xml.rfind(head, 0), 0u) << xml;
    const std::size_t ramEnd = xml.find("</TotalRamInMegs>");
    ASSERT_NE(ramEnd, std::string::npos);
    // The memory figure is cut out between the fixed head and its closing tag and only has to
    // consist of digits, so the test does not depend on the amount.
    const std::string ram = xml.substr(head.size(), ramEnd - head.size());
    EXPECT_FALSE(ram.empty());
    EXPECT_EQ(ram.find_first_not_of("0123456789"), std::string::npos);
    // The first interface must start right behind the 17 characters of the closing tag, with
    // nothing in between.
    EXPECT_EQ(xml.find("<NetworkInterface><MAC>00:11:22:33:44:55</MAC>"), ramEnd + std::string("</TotalRamInMegs>").size());
    const std::string tail = "</NetworkInterface><Type>2</Type></DeviceHardware>";
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);
}

TEST_F(OsConfigurationBaseTest, SessionXmlReportsTheInterfaceInUse) {
    log.mark();
    // No interface is selected yet, so the result is empty text and an error, not a session with a
    // gap in it.
    EXPECT_EQ(configuration.getOsSessionDataForUpload(), "");
    EXPECT_TRUE(log.contains("[!!! ERROR !!!] Unable to generate OS session data for upload!  Runtime data is invalid!"));

    // The runtime is given a plain pointer; the machine's interface list keeps the object alive.
    runtime.setSelectedInterface(linuxdouble::machine().interfaces[0].get());
    const std::string expectedOs =
        "<OperatingSystem><Name>Ubuntu</Name><Version>16.4.0</Version><ServicePack>0</ServicePack>"
        "<Family>Linux</Family><Bits>32</Bits><ComputerName>test-host</ComputerName>"
        "<Language>EN</Language><Country>US</Country></OperatingSystem>";
    const std::string xml = configuration.getOsSessionDataForUpload();
    // The session is the interface in use, then the OS fragment, then the same hardware text that
    // getHardwareDataForUpload() returns by itself.
    EXPECT_EQ(xml, "<Session><NetworkInterfaceInUse>00:11:22:33:44:55</NetworkInterfaceInUse>" + expectedOs +
                       configuration.getHardwareDataForUpload() + "</Session>");

    // Turning reporting off empties the in-use element but keeps its tags. The second check looks
    // for the address only in front of that closing tag, so it says nothing about the interface
    // list in the hardware part.
    linuxdouble::machine().shouldReportMacAddress = false;
    const std::string hidden = configuration.getOsSessionDataForUpload();
    EXPECT_EQ(hidden.rfind("<Session><NetworkInterfaceInUse></NetworkInterfaceInUse><OperatingSystem>", 0), 0u);
    EXPECT_EQ(hidden.find("00:11:22:33:44:55</NetworkInterfaceInUse>"), std::string::npos);
}

TEST_F(OsConfigurationBaseTest, ClientIdComesFromTheCommonCode) {
    // Two separate OsCommonCode objects over one runtime must agree, so the id depends on the
    // runtime and the machine, not on the object asked.
    EXPECT_EQ(configuration.getClientId(), OsCommonCode(&runtime).getClientId());
    EXPECT_EQ(configuration.getClientId().size(), 32u);
}

}  // namespace
}  // namespace nrv
