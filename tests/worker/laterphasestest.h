// A fixture for driving the later phases through execute(): the worker singleton on the doubled
// Linux layer (configuration object, interfaces), a clock that does not wait, a signed
// configuration parsed by a real start-up step, and a selected network item, profile and
// interface, from where a test puts the loop into the phase it wants.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/configparser.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/worker/workertesthelpers.h"
#include "tests/support/countingsleeper.h"
#include "worker/libnrvworker.h"

namespace nrv {

class LibNrvWorkerTestAccess {
public:
    static void enterPhase(LibNrvWorker* worker, unsigned long id) { worker->switchToPhase(id); }
};

}  // namespace nrv

namespace nrvtest {

// The reports, setting updates included, in arrival order.
class PhaseCallbacks : public RecordingCallbacks {
public:
    void settingUpdate(unsigned long settingId, int status) override { settingUpdates.emplace_back(settingId, status); }
    void statusUpdate(int status) override
    {
        RecordingCallbacks::statusUpdate(status);
        if (onStatus) {
            onStatus(status);
        }
    }
    using RecordingCallbacks::statusUpdate;
    std::vector<std::pair<unsigned long, int>> settingUpdates;
    // Called with each status without text as it arrives, inside the step.
    std::function<void(int)> onStatus;
};

// Pieces of a configuration document.
inline std::string walkSetting(unsigned long id, const std::string& additional, const std::string& attributes = "",
                              const std::string& required = "")
{
    return "<setting id=\"" + std::to_string(id) + "\"" + attributes + "><incorrect_text>Setting " +
           std::to_string(id) + "</incorrect_text><required_value>" + required + "</required_value><additional_value>" +
           additional + "</additional_value></setting>";
}

// A profile whose section 0 holds the given settings and whose section 1 names the target SSID.
inline std::string walkProfile(const std::string& settings, const std::string& ssid = "TestNet",
                              const std::string& attributes = "", const std::string& elements = "")
{
    return "<profile" + attributes + "><name>Profile for " + ssid + "</name>" + elements +
           "<conditions><condition key=\"OS\" operator=\"EQ\">ubuntu</condition>"
           "<condition key=\"TYPE\" operator=\"EQ\">2</condition></conditions><sections><section id=\"0\">" +
           settings + "</section><section id=\"1\">" + walkSetting(40012, ssid) + "</section></sections></profile>";
}

class LaterPhasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nrv::linuxdouble::reset();
        worker = nrv::LibNrvWorker::getInstance();
        ASSERT_NE(worker, nullptr) << "run each test in a process of its own";
        worker->setAppNameAndVersion("Vantrel", "1.0");
        worker->setCallbackObject(&callbacks);
        nrv::linuxdouble::installConfiguration(session());
        nrv::linuxdouble::installInterfaces(session());
        logPath = openLog(*session(), scratch);
    }
    void TearDown() override { nrv::LibNrvWorker::destroy(); }

    nrv::RuntimeData* session() { return worker->getRuntimeData(); }

    // Runs start-up over the signed document, then selects the item's first profile and the
    // standard wireless interface (or the given one).
    void load(const std::string& items, const std::string& networkElements = "", unsigned itemIndex = 0)
    {
        const std::string text = networkDocument(networkElements, items);
        if (!started) {
            // The first document goes through a real start-up step, signed as the server signs it.
            std::string signedText;
            ASSERT_TRUE(nrv::ConfigChecksum::sign(text, signedText));
            ASSERT_TRUE(worker->setConfigurationFilePath(scratch.write("network_config.xml", signedText)));
            worker->execute();
            started = true;
        } else {
            // A started worker keeps its configuration source: later documents are parsed in place.
            nrv::ConfigParser parser(session(), "", "");
            ASSERT_TRUE(parser.parseBuffer(text.data(), text.size()));
            ASSERT_NE(parser.mConfigurationData, nullptr);
            session()->setConfigurationData(parser.mConfigurationData);
            parser.mConfigurationData = nullptr;
        }
        ASSERT_NE(session()->getConfigurationData(), nullptr) << "the test configuration was not parsed";
        select(itemIndex);
    }
    void select(unsigned itemIndex, bool wireless = true)
    {
        nrv::NetworkItemElement* item =
            session()->getConfigurationData()->getNetworkItemsElementAt(0)->getNetworkItemElementAt(itemIndex);
        ASSERT_NE(item, nullptr);
        session()->setSelectedNetworkItem(item);
        session()->setSelectedProfile(item->mProfiles->getProfileElementAt(0));
        auto record = wireless ? nrv::linuxdouble::standardWirelessInterface() : wiredInterface();
        delete session()->getSelectedInterface();
        session()->setSelectedInterface(record.get());
    }
    static std::shared_ptr<nrv::NetworkInterfaceData> wiredInterface()
    {
        auto record = nrv::linuxdouble::standardWirelessInterface();
        record->interfaceName = "eth0";
        record->interfaceType = nrv::INTERFACE_TYPE_WIRED;
        return record;
    }
    // Clears the reports, puts the loop into the phase (which announces itself) and runs one step.
    int runFrom(unsigned long phase)
    {
        clearReports();
        nrv::LibNrvWorkerTestAccess::enterPhase(worker, phase);
        return worker->execute();
    }
    void clearReports()
    {
        callbacks.statuses.clear();
        callbacks.textStatuses.clear();
        callbacks.texts.clear();
        callbacks.settingUpdates.clear();
    }
    nrv::linuxdouble::Machine& machine() { return nrv::linuxdouble::machine(); }

    ScratchDir scratch;
    CountingSleeper sleeper;
    nrv::LibNrvWorker* worker = nullptr;
    PhaseCallbacks callbacks;
    std::string logPath;
    bool started = false;
};

}  // namespace nrvtest
