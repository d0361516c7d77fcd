// Phase 500, "Configuration".
#pragma once

#include <memory>
#include <vector>

#include "os/interfacesdatahelper.h"
#include "os/ssiddata.h"
#include "settings/handlecommonsettings.h"
#include "worker/phasebase.h"
#include "worker/tofixdata.h"

namespace nrv {

class InterfacesData;
class OsConfigurationBase;
class SettingElement;
class UserInterventionActivity;
class UserInterventionData;

// Walks every setting of the selected profile: asks the common dispatcher and then the
// platform's whether it needs fixing, fixes what can be fixed by itself and stops for the user
// when a fix needs an answer (506) or, at the end of the walk, when settings still need a manual
// fix (501). Then it removes stored profiles of conflicting SSIDs, commits the configuration to
// the machine, and goes on to connect (1400) or ends with success without connecting (1201).
//
// States: 0 platform pre-configuration steps, 1 the walk, 2 back from a user intervention,
// 3 manual fixes pending, 4 conflicting SSIDs, 6 commit (5 is not used).
class ConfigurationPhase : public PhaseBase {
public:
    explicit ConfigurationPhase(RuntimeData* runtimeData);
    ~ConfigurationPhase() override;

    int handleState0() override;
    int handleState1() override;
    int handleState2() override;
    int handleState3() override;
    int handleState4() override;
    int handleState5() override;
    int handleState6() override;

    // For the user interface while this phase is current.
    // The settings still waiting for a manual fix, in list order.
    std::vector<ToFixData> getSettingsToBeFixed();
    // Re-checks the list without fixing anything; true when nothing is left to fix.
    bool haveSettingsBeenManuallyFixed();
    // Skips the optional setting of the row whose setting index (ToFixData) is given.
    bool skipOptionalSetting(unsigned settingIndex);
    // A new record owned by the caller, or null.
    UserInterventionData* getUserInterventionData();
    bool executeUserInterventionActivity(UserInterventionActivity* activity);
    // Lent: valid until the other kind of list is asked for or the phase ends.
    InterfacesData* getAvailableInterfaces(bool all);

    // The walk. Results of checkAndFixSingleSetting: 3 right or fixed, 4 needs fixing and cannot
    // be fixed automatically, 2 the fix did not work, -3 invalid option, -2 invalid state; any
    // other value is a handler's answer to pass up. fixAllSettings and the walk answer 0 all
    // fixed, 1 manual fixes needed, -1 enumeration failed, -2 invalid state, or that answer.
    bool enumerateSettingsToFix();
    int fixAllSettings();
    int checkAndFixAllIncorrectSettings();
    int checkAndFixSingleSetting(SettingElement* setting);
    int settingNeedsToBeFixed(SettingElement* setting);
    bool settingCanBeAutoFixed(SettingElement* setting);
    int fixSetting(SettingElement* setting);

    bool handleConflictingSsids();
    bool processConflictingSsids();
    bool getConflictingSsids(std::vector<SsidData>& list);
    bool getParsedConflictingSsids(std::vector<SsidData>& list);
    int commitSettings();

private:
    void reportSetting(unsigned long settingId, int status);
    // Removes that optional setting from the review list; false for a required one or one that
    // is not in the list.
    bool skipSetting(SettingElement* setting);
    // Ends the walk: the failures become the review list.
    int finishWalk();

    std::vector<SettingElement*> reviewList;     // not owned
    // Every setting the last enumeration found, in the profile's order: a setting's place here
    // is its setting index.
    std::vector<SettingElement*> profileSettings;  // not owned
    SettingElement* activeSetting = nullptr;     // not owned
    unsigned position = 0;
    std::vector<SettingElement*> walkFailures;   // not owned
    HandleCommonSettings commonSettings;
    OsConfigurationBase* osConfiguration;        // owned by the session
    std::unique_ptr<InterfacesDataHelper> interfacesHelper;
};

}  // namespace nrv
