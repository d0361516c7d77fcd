/*
 * Answers the configuration steps that would change the machine from the shared record that
 * machine() returns, and counts or records most of the calls there for the tests to check. Setting
 * ids listed in scriptedSettings get a handler that plays back prepared answers, while other ids
 * go to the real OsConfiguration. Since scripts and counters live in that record and not in the
 * objects, a test has to fill it before the code under test runs.
 */
#include "tests/linuxdouble/doubleconfiguration.h"

#include "config/settingelement.h"
#include "settings/settinghandlerbase.h"
#include "tests/linuxdouble/linuxdouble.h"

namespace nrv {
namespace linuxdouble {

namespace {

// Takes the answers in order and keeps the last one, which then repeats: {2, 0} gives 2, 0, 0 and
// so on. An empty list gives 0. The vector is changed in place, so progress outlasts the handler.
int next(std::vector<int>& answers) {
    if (answers.empty()) {
        return 0;
    }
    const int answer = answers.front();
    if (answers.size() > 1) {
        answers.erase(answers.begin());
    }
    return answer;
}

// A handler whose answers come from machine().scriptedSettings; its state lives there, so a
// handler that the dispatcher drops and makes again carries on where the last one stopped.
class ScriptedSettingHandler : public SettingHandlerBase {
public:
    ScriptedSettingHandler(RuntimeData* runtime, SettingElement* setting)
        : SettingHandlerBase(runtime, setting, setting->mId) {}

    int settingNeedsToBeFixed() override {
        ++script().checkCalls;
        return next(script().checks);
    }
    int fixSetting() override {
        ++script().fixCalls;
        return next(script().fixes);
    }
    int settingCanBeAutoFixed() override { return script().canAutoFix; }
    bool handleUserInterventionActivity(UserInterventionActivity*) override {
        ++script().answers;
        return script().acceptsAnswer;
    }

private:
    // Looked up anew on each call. The operator would add an empty script for an unknown id, but
    // getNewSettingHandler() makes this handler only for ids already in the map.
    Machine::ScriptedSetting& script() { return machine().scriptedSettings[mSettingId]; }
};

}  // namespace

DoubleConfiguration::DoubleConfiguration(RuntimeData* runtime) : OsConfiguration(runtime) {}

DoubleConfiguration::~DoubleConfiguration() = default;

int DoubleConfiguration::commit() {
    ++machine().commitCalls;
    // The hook runs before the result is read, so it can still change commitResult for this very
    // call.
    if (machine().duringCommit) machine().duringCommit();
    return machine().commitResult;
}

int DoubleConfiguration::executeOsSpecificPreConfigurationSteps() {
    if (machine().duringPreConfiguration) machine().duringPreConfiguration();
    return machine().preConfigurationResult;
}

void DoubleConfiguration::keepCommittedConfiguration() { ++machine().keepCommittedCalls; }

void DoubleConfiguration::discardUnconnectedConfiguration() { ++machine().discardUnconnectedCalls; }

void DoubleConfiguration::leaveNetwork(bool chainGoesOn) { machine().leftNetworks.push_back(chainGoesOn); }

SettingHandlerBase* DoubleConfiguration::getNewSettingHandler(SettingElement* setting) {
    // count() asks without adding an entry, which would turn the id into a scripted one for later
    // calls.
    if (setting != nullptr && machine().scriptedSettings.count(setting->mId) != 0) {
        return new ScriptedSettingHandler(mRuntime, setting);
    }
    return OsConfiguration::getNewSettingHandler(setting);
}

}  // namespace linuxdouble
}  // namespace nrv
