#pragma once

#include <string>
#include <vector>

#include "config/configurationutils.h"
#include "os/oscommoncode.h"
#include "settings/handlesettingsbase.h"

namespace nrv {

class DBusEventListener;
class OsInterfacesBase;
class RuntimeData;
class SettingElement;
class SettingHandlerBase;

// The platform's setting dispatcher and the place where the worker asks the platform its
// questions at fixed points of a run. Two id lists change the dispatcher's answers: value-only
// ids only carry a value for the platform (never checked for a fix), deprecated ids are ignored.
// The platform fills both lists in its populate slots through init(), called last in its
// constructor.
class OsConfigurationBase : public HandleSettingsBase {
public:
    explicit OsConfigurationBase(RuntimeData* runtime);
    ~OsConfigurationBase() override;

    int settingNeedsToBeFixed(SettingElement* setting, bool complain) override;
    int commit() override;
    SettingHandlerBase* getNewSettingHandler(SettingElement* setting) override = 0;

    // 1 supported; the Linux layer may answer 0 (not supported) or 2, and every non-zero answer
    // counts as supported.
    virtual int currentOsIsSupported();
    virtual std::string searchForNetworkConfigXmlPath();
    virtual std::string getConfigurationUrl();
    virtual std::string getEapMethodFromConfiguration() = 0;
    virtual std::string getSsidFromConfiguration() = 0;
    virtual std::string getConfigurationFileName();
    virtual int executeOsSpecificPreConfigurationSteps();
    virtual bool executeOsSpecificStartupSteps();
    virtual int executeOsSpecificAlreadyConfiguredSteps();
    virtual bool handleSettingDependancies(std::vector<SettingElement*>& settings);
    virtual bool shouldProcessConflictingSsids();
    virtual bool useOsSpecificSessionId();
    virtual std::string getOsSpecificSessionId();
    virtual bool isUsingTls();
    virtual std::string getOsSpecificSessionPropertiesPath();
    virtual int fixSetting(SettingElement* setting, bool complain);
    virtual int settingCanBeAutoFixed(SettingElement* setting, bool complain);
    virtual void populateValueOnlySettingIds();
    virtual void populateDeprecatedSettingIds();
    // Called when the configuration walk of a new network item starts (also the next network of
    // a chained configuration): values kept for the network before are dropped.
    virtual void startNewNetworkConfiguration();
    // The committed profile has connected and is stable, or the run is done with it without
    // connecting by design (configure only): it stays, and the earlier profiles it replaces are
    // removed; so do the profiles of the networks of a chain that led to it. Nothing in the base.
    virtual void keepCommittedConfiguration();
    // The run ends: a committed profile that never got that far is removed, so that the machine
    // keeps only what it had. Nothing in the base.
    virtual void discardUnconnectedConfiguration();
    // The selected network is left for another one, or for none (Back, Start Over, another
    // configuration): what it put off until its profile connected is dropped, its profile and
    // the files of its enrolment removed. When a chain goes on to its next network instead, all
    // of it waits with the chain's for the chain's last network to connect. Nothing in the base.
    virtual void leaveNetwork(bool chainGoesOn);

    // The run's one D-Bus signal listener, owned by the platform's object;
    // null where the platform has none.
    virtual DBusEventListener* getDBusEventListener();
    // A new interface object of the platform for the session to own; null
    // where the platform has none.
    virtual OsInterfacesBase* createOsInterfacesObject();

    void init();
    void addValueOnlySettingId(unsigned long id);
    void addDeprecatedSettingId(unsigned long id);
    bool isValueOnlySettingId(unsigned long id);
    bool isDeprecatedSettingId(unsigned long id);

    std::string getClientId();
    std::string getHardwareDataForUpload();
    std::string getOsSessionDataForUpload();

protected:
    std::vector<unsigned long> mValueOnlySettingIds;
    std::vector<unsigned long> mDeprecatedSettingIds;
    ConfigurationUtils mConfigurationUtils;
    OsCommonCode mCommonCode;
};

}  // namespace nrv
