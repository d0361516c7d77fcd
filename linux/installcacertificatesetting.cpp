/*
 * Checks for a CA certificate and installs it when needed, leaving the path of its file in the
 * shared profile settings. Both the check and the fix record that path, so the profile gets it
 * whether the certificate was already there or has just been added. The certificate handler does
 * the searching and writing.
 */
#include "linux/installcacertificatesetting.h"

#include "config/settingelement.h"
#include "linux/profilesettings.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

InstallCaCertificateSetting::InstallCaCertificateSetting(RuntimeData* runtime, SettingElement* setting,
                                                         unsigned long settingId, ProfileSettings* store)
    : SettingHandlerBase(runtime, setting, settingId), certificateHandler(runtime), profileSettings(store)
{
}

InstallCaCertificateSetting::~InstallCaCertificateSetting() = default;

int InstallCaCertificateSetting::settingNeedsToBeFixed()
{
    Logger* logger = Logger::getInstance();
    // Validation comes before anything else because mSetting is dereferenced further down.
    if (!validateSetting(VALIDATE_ADDITIONAL_VALUE)) {
        logger->logError("The setting data provided is invalid for installing a root or intermediate CA!");
        return SETTING_RESULT_INVALID;
    }
    if (mSettingId != kSettingId) {
        logger->logError("Unknown setting id of '" + StringTools::stringFromUlong(mSettingId) +
                         "' while attempting to check the installation state of a CA certificate!");
        return SETTING_RESULT_INVALID;
    }
    const std::string certificate = mSetting->mUnenforcedValue;
    if (!certificateHandler.certificateIsInstalled(certificate)) {
        return SETTING_RESULT_NEEDS_FIX;
    }
    const std::string path = certificateHandler.getPathToInstalledCertificate(certificate);
    // Installed but without a path is treated as needing a fix, since the profile needs the file's
    // path and a new installation supplies one.
    if (StringTools::stringIsEmpty(path)) {
        logger->logError("Unable to locate a path to a certificate that the handler indicated was installed!?  Will "
                         "attempt to fix...");
        return SETTING_RESULT_NEEDS_FIX;
    }
    // The store may be null; the check then still gives its result, but no path is recorded.
    if (profileSettings != nullptr) {
        profileSettings->setRootCaPath(path);
    }
    return SETTING_RESULT_OK;
}

int InstallCaCertificateSetting::fixSetting()
{
    Logger* logger = Logger::getInstance();
    if (mSettingId != kSettingId) {
        logger->logError("Unknown setting id of '" + StringTools::stringFromUlong(mSettingId) +
                         "' while attempting to install a CA certificate!");
        return SETTING_RESULT_INVALID;
    }
    // This method does not call validateSetting(), so it guards against a null setting itself:
    // null turns into an empty certificate and is rejected as invalid below.
    const std::string certificate = mSetting != nullptr ? mSetting->mUnenforcedValue : std::string();
    if (StringTools::stringIsEmpty(certificate)) {
        logger->logError("No certificate data was found while attempting to install a CA certificate!");
        return SETTING_RESULT_INVALID;
    }
    std::string path;
    // On success the handler has filled in path, which is then recorded; on failure the store
    // keeps its earlier value.
    if (!certificateHandler.installCaCertificate(certificate, false, true, "", path)) {
        logger->logError("Unable to install the CA certificate!");
        return SETTING_RESULT_NOT_FIXED;
    }
    if (profileSettings != nullptr) {
        profileSettings->setRootCaPath(path);
    }
    return SETTING_RESULT_FIXED;
}

}  // namespace nrv
