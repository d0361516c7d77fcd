// The example configurations of examples/: each is read by the configuration reader from its
// file, passes the checksum test as start-up runs it, and offers its network through the worker's
// network and interface selection on the doubled machine, so that an example that no longer
// fits the wizard fails here rather than at an administrator's desk.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "config/configparser.h"
#include "config/networkelement.h"
#include "config/profileelement.h"
#include "os/networkinterfacedata.h"
#include "os/osinterfacesbase.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/worker/doubledsessiontest.h"
#include "worker/networkconfigurationsdata.h"
#include "worker/phasebase.h"
#include "worker/selectinterfaceconfigurationphase.h"
#include "worker/selectnetworkconfigurationphase.h"
#include "worker/statuseventvalues.h"
#include "worker/validateconfiguration.h"

namespace {

struct Example {
    const char* folder;
    const char* network;  // the one network it offers
    const char* profile;  // the profile chosen for it
    int interfaceType;    // the interface that profile asks for
    bool onFedora;        // offered on Fedora as well as on Ubuntu
};

const Example kExamples[] = {
    {"wired-peap", "Staff wired", "Staff wired on Ubuntu", nrv::INTERFACE_TYPE_WIRED, false},
    {"wired-ttls-pap", "Staff wired (TTLS)", "Staff wired TTLS", nrv::INTERFACE_TYPE_WIRED, true},
    {"eap-tls-enrolment", "Staff wired (certificate)", "Staff wired TLS", nrv::INTERFACE_TYPE_WIRED, true},
    {"wifi-wpa2-personal", "Guest Wi-Fi", "Guest Wi-Fi", nrv::INTERFACE_TYPE_WIRELESS, true},
    {"wifi-wpa2-enterprise", "Staff Wi-Fi", "Staff Wi-Fi", nrv::INTERFACE_TYPE_WIRELESS, true},
};

void PrintTo(const Example& example, std::ostream* out)
{
    *out << example.folder;
}

std::string examplePath(const Example& example)
{
    return std::string(NRV_TEST_SOURCE_DIR) + "/../../examples/" + example.folder + "/network_config.xml";
}

class ExamplesTest : public nrvtest::DoubledSessionTest, public ::testing::WithParamInterface<Example> {
protected:
    void SetUp() override
    {
        DoubledSessionTest::SetUp();
        // A machine with both kinds of interface: the profile's type condition picks one.
        nrv::linuxdouble::machine().interfaces = {nrv::linuxdouble::standardWiredInterface(),
                                                  nrv::linuxdouble::standardWirelessInterface()};
        session.getOsInterfacesObject()->freeInterfaceData();
    }

    // Reads the file as start-up does: the reader on the file, then the checksum test.
    void read(const std::string& path)
    {
        nrv::ConfigParser reader(&session, path, "");
        ASSERT_TRUE(reader.parseConfiguration()) << logText();
        session.setConfigurationData(reader.mConfigurationData);
        nrv::ValidateConfiguration check(&session, path, "", session.getConfigurationData());
        check.runValidationChecks();
        EXPECT_EQ(check.isConfigurationValid(), nrv::ValidateConfiguration::RESULT_VALID)
            << "sign it again: build/tools/nrvtool sign " << path;
    }

    std::vector<std::string> offeredNetworks(nrv::SelectNetworkConfigurationPhase& phase)
    {
        std::vector<std::string> names;
        std::unique_ptr<nrv::NetworkConfigurationsData> list = phase.getAvailableNetworkConfigurations(false);
        for (int i = 0; list != nullptr && i < list->getNumNetworkConfigurations(); ++i) {
            names.push_back(list->getNetworkConfigurationAt(i)->networkName);
        }
        return names;
    }
};

// On the doubled Ubuntu 16.04.
TEST_P(ExamplesTest, IsReadSignedAndOffersItsNetwork)
{
    const Example& example = GetParam();
    read(examplePath(example));
    if (HasFatalFailure()) {
        return;
    }
    nrv::SelectNetworkConfigurationPhase networks(&session);
    EXPECT_EQ(networks.run(), static_cast<int>(nrv::PHASE_SELECT_INTERFACE));
    EXPECT_EQ(offeredNetworks(networks), std::vector<std::string>{example.network});

    nrv::SelectInterfaceConfigurationPhase interfaces(&session);
    EXPECT_EQ(interfaces.run(), static_cast<int>(nrv::PHASE_ALREADY_CONFIGURED));
    ASSERT_NE(session.getSelectedInterface(), nullptr);
    EXPECT_EQ(session.getSelectedInterface()->interfaceType, example.interfaceType);
    ASSERT_NE(session.getSelectedProfile(), nullptr);
    EXPECT_EQ(session.getSelectedProfile()->mName, example.profile);
}

// The conditions say which machines get the network: the Ubuntu-only example offers nothing on
// Fedora, which then sees the configuration's unsupported-system message.
TEST_P(ExamplesTest, ConditionsDecideTheDistribution)
{
    const Example& example = GetParam();
    nrv::linuxdouble::machine().osName = "Fedora";
    nrv::linuxdouble::machine().osVersion = "38";
    read(examplePath(example));
    if (HasFatalFailure()) {
        return;
    }
    nrv::SelectNetworkConfigurationPhase networks(&session);
    EXPECT_EQ(networks.run(), example.onFedora ? static_cast<int>(nrv::PHASE_SELECT_INTERFACE)
                                               : nrv::ERROR_OS_NOT_SUPPORTED_BY_CONFIG);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplesTest, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             std::string name = info.param.folder;
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
