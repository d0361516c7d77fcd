#include "linux/osconfiguration.h"

#include "config/settingelement.h"
#include "linux/installcacertificatesetting.h"
#include "linux/networkmanagerenabledsetting.h"
#include "linux/networkmanagermanageinterface.h"
#include "linux/networkmanagerwirelessenabled.h"
#include "linux/networkmanagerwirelesshardwareenabledsetting.h"
#include "linux/osfilesystemutils.h"
#include "linux/osinterfaces.h"
#include "settings/settingresults.h"
#include "os/osversiondata.h"
#include "proxy/httpproxysetting.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

constexpr int kNotSupported = 0;
constexpr int kSupported = 1;
constexpr int kNoDataToDecide = 2;

// Oldest supported major version per distribution (os-release ID, lower case).
struct SupportedDistribution {
    const char* id;
    const char* displayName;
    int minimumMajor;
};
const SupportedDistribution kSupportedDistributions[] = {
    {"ubuntu", "Ubuntu", 12},
    {"fedora", "Fedora", 18},
};

// Value-only settings carry a value for the connection profile and are never checked for a fix.
const unsigned long kValueOnlySettingIds[] = {40043, 40012, 40013, 40025, 40042, 40014, 40015, 40046};
const unsigned long kDeprecatedSettingIds[] = {90000, 90001};

constexpr int kSettingSsid = 40012;
constexpr int kSettingEapMethod = 40013;
constexpr int kProfileSection = 1;

const char* const kSessionPropertiesPath = "./session.properties";

constexpr int kErrorInvalidInternalState = 2;

// The settings whose value goes into the profile-settings store instead of being checked.
struct StoredSetting {
    unsigned long id;
    bool (*store)(ProfileSettings&, const SettingElement&);
};
const StoredSetting kStoredSettings[] = {
    {40012, [](ProfileSettings& s, const SettingElement& e) { return s.setSsid(e.mAdditionalValue); }},
    {40013, [](ProfileSettings& s, const SettingElement& e) { return s.setOuterEapMethod(e.mAdditionalValue); }},
    {40014, [](ProfileSettings& s, const SettingElement& e) { return s.setTtlsInnerMethod(e.mRequiredValue); }},
    {40015, [](ProfileSettings& s, const SettingElement& e) { return s.setOuterIdentity(e.mRequiredValue, e.mAdditionalValue); }},
    {40019, [](ProfileSettings& s, const SettingElement& e) { return s.setPsk(e.mAdditionalValue); }},
    {40025, [](ProfileSettings& s, const SettingElement& e) { return s.setSsidSecurityType(e.mRequiredValue); }},
    {40042, [](ProfileSettings& s, const SettingElement& e) { return s.setPeapInnerMethod(e.mRequiredValue); }},
    {40043, [](ProfileSettings& s, const SettingElement& e) { return s.setProfileName(e.mAdditionalValue); }},
    {40046, [](ProfileSettings& s, const SettingElement& e) { return s.setForcedPeapVersion(e.mRequiredValue); }},
};

}  // namespace

OsConfiguration::OsConfiguration(RuntimeData* runtimeData)
    : OsConfigurationBase(runtimeData), eventListener(runtimeData)
{
    init();
}

OsConfiguration::~OsConfiguration() = default;

DBusEventListener* OsConfiguration::getDBusEventListener()
{
    return &eventListener;
}

OsInterfacesBase* OsConfiguration::createOsInterfacesObject()
{
    return new OsInterfaces(mRuntime);
}

SettingHandlerBase* OsConfiguration::getNewSettingHandler(SettingElement* setting)
{
    if (setting == nullptr) {
        Logger::getInstance()->logError("No setting object was provided while trying to create a new setting object!");
        return nullptr;
    }
    switch (setting->mId) {
    case NetworkManagerEnabledSetting::SETTING_ID:
        return new NetworkManagerEnabledSetting(mRuntime, setting);
    case NetworkManagerWirelessEnabled::SETTING_ID:
        return new NetworkManagerWirelessEnabled(mRuntime, setting);
    case NetworkManagerWirelessHardwareEnabledSetting::SETTING_ID:
        return new NetworkManagerWirelessHardwareEnabledSetting(mRuntime, setting);
    case NetworkManagerManageInterface::SETTING_ID:
        return new NetworkManagerManageInterface(mRuntime, setting);
    case InstallCaCertificateSetting::kSettingId:
        // The store exists: every check passes through settingNeedsToBeFixed, which makes it.
        return new InstallCaCertificateSetting(mRuntime, setting, InstallCaCertificateSetting::kSettingId,
                                               profileSettings.get());
    case HttpProxySetting::SETTING_ID:
        return new HttpProxySetting(mRuntime, setting);
    default:
        // The dispatcher answers SETTING_RESULT_NOT_SUPPORTED for an id without a handler.
        return nullptr;
    }
}

int OsConfiguration::settingNeedsToBeFixed(SettingElement* setting, bool complain)
{
    (void)complain;
    if (setting == nullptr) {
        Logger::getInstance()->logError(
            "The setting object provided was NULL while attempting to check if a setting needs to be fixed!");
        return kErrorInvalidInternalState;
    }
    if (!profileSettings) {
        profileSettings = std::make_unique<ProfileSettings>(mRuntime);
    }
    for (const StoredSetting& stored : kStoredSettings) {
        if (stored.id == setting->mId) {
            return stored.store(*profileSettings, *setting) ? SETTING_RESULT_OK : SETTING_RESULT_INVALID;
        }
    }
    // Every other setting is checked through its handler, and a missing handler is reported.
    return OsConfigurationBase::settingNeedsToBeFixed(setting, true);
}

void OsConfiguration::startNewNetworkConfiguration()
{
    if (profileSettings) {
        profileSettings->clear();
    }
    currentCaCertificatePath.clear();
}

ProfileSettings* OsConfiguration::getProfileSettings()
{
    return profileSettings.get();
}

int OsConfiguration::currentOsIsSupported()
{
    Logger* logger = Logger::getInstance();
    OsVersionData* versionData = mRuntime != nullptr ? mRuntime->getOsVersionData() : nullptr;
    if (versionData == nullptr) {
        logger->logError("Either the runtime data or the OS version data is invalid while trying to determine if this "
                         "OS is supported!");
        return kNoDataToDecide;
    }
    logger->logDebug("Running on a Linux OS named : " + versionData->osName);

    std::string name = StringTools::stringToLower(versionData->osName);
    for (const SupportedDistribution& distribution : kSupportedDistributions) {
        if (name != distribution.id) {
            continue;
        }
        // An unparsed major version (-1) counts as too old.
        if (versionData->majorVersion < distribution.minimumMajor) {
            logger->logError(std::string("Running on ") + distribution.displayName + " " +
                             StringTools::fromInt(versionData->majorVersion) + " which is not supported.");
            return kNotSupported;
        }
        return kSupported;
    }
    logger->logError("Not running on a supported flavor of Linux!");
    return kNotSupported;
}

std::string OsConfiguration::getEapMethodFromConfiguration()
{
    return mConfigurationUtils.getAdditionalValueFromProfileById(kProfileSection, kSettingEapMethod, false);
}

std::string OsConfiguration::getSsidFromConfiguration()
{
    return mConfigurationUtils.getAdditionalValueFromProfileById(kProfileSection, kSettingSsid);
}

std::string OsConfiguration::getOsSpecificSessionPropertiesPath()
{
    OsFileSystemUtils fileSystem;
    std::string path = fileSystem.getAbsolutePath(kSessionPropertiesPath);
    if (path.empty()) {
        Logger::getInstance()->logDebug("Unable to determine the absolute path to the session.properties file.  "
                                        "Returning the relative path instead.");
        return kSessionPropertiesPath;
    }
    return path;
}

void OsConfiguration::populateValueOnlySettingIds()
{
    for (unsigned long id : kValueOnlySettingIds) {
        addValueOnlySettingId(id);
    }
}

void OsConfiguration::populateDeprecatedSettingIds()
{
    for (unsigned long id : kDeprecatedSettingIds) {
        addDeprecatedSettingId(id);
    }
}

std::string OsConfiguration::getFinalConfigurationPath()
{
    return finalConfigurationPath;
}

void OsConfiguration::setCurrentCaCertificatePath(std::string path)
{
    currentCaCertificatePath = path;
}

std::string OsConfiguration::getCurrentCaCertificatePath()
{
    return currentCaCertificatePath;
}

}  // namespace nrv
