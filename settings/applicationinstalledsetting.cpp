/*
 * Works as a small state machine spread over several calls. A check looks for the software through
 * the helper; a fix without an answer asks for the user; handleUserInterventionActivity stores the
 * answer in mInstallResponse or mSkipRequested; a later fix acts on it. These fields carry the
 * state, so the same object must serve all the calls. A successful installation may be followed by
 * a reboot or an interface bounce, and a check that is not skipped first takes back an earlier
 * restart set-up.
 */
#include "settings/applicationinstalledsetting.h"

#include <cstdlib>

#include "config/settingelement.h"
#include "linux/osexecutecommand.h"
#include "os/osinterfacesbase.h"
#include "settings/userinterventionactivity.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// require_reboot: what follows a successful installation.
constexpr int kRebootMachine = 1;
constexpr int kBounceInterface = 2;

}  // namespace

ApplicationInstalledSetting::ApplicationInstalledSetting(RuntimeData* runtime, SettingElement* setting,
                                                         unsigned int settingId)
    : SettingHandlerBase(runtime, setting, settingId), mInstallationHelper(runtime, setting)
{
}

ApplicationInstalledSetting::~ApplicationInstalledSetting() = default;

// The skip is tested first, so a skipped setting neither touches the reboot set-up nor asks the
// helper. In this class the flag goes back to false only when a later skip is refused because the
// setting is required.
int ApplicationInstalledSetting::settingNeedsToBeFixed()
{
    Logger* log = Logger::getInstance();
    if (mSkipRequested) {
        log->logDebug("Skipping the check to see if the setting should be fixed.  (Instructed to by UI.)");
        return SETTING_RESULT_SKIP;
    }
    // A machine left set to restart into the program cannot be passed as correct.
    const int rebootResult = removeRebootConfiguration();
    if (rebootResult != 0) {
        return rebootResult;
    }
    if (!validateSetting(VALIDATE_ADDITIONAL_VALUE)) {
        log->logError("Setting data provided is invalid for installing an application!");
        return SETTING_RESULT_INVALID;
    }
    return mInstallationHelper.softwareInstalled() ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
}

int ApplicationInstalledSetting::fixSetting()
{
    Logger* log = Logger::getInstance();
    // These tests come before the switch because its branches read mSetting directly.
    if (mRuntime == nullptr || mRuntime->getConfigurationData() == nullptr || mSetting == nullptr) {
        log->logError("Our runtime data is in an invalid state for installing the required application!");
        return SETTING_RESULT_INVALID;
    }
    if (mSkipRequested) {
        log->logDebug("Skipping the attempt to fix this setting, as instructed by the UI.");
        return SETTING_RESULT_SKIP;
    }
    switch (mInstallResponse) {
    case kNoDecision:
        // Either sign is enough to prompt: with mCanAutoFix false but a name in mInstallCabName
        // the user is still asked. Only when both are lacking does the fix end here.
        if (!mSetting->mCanAutoFix && StringTools::stringIsEmpty(mSetting->mInstallCabName)) {
            log->logWarning("The setting can't be auto fixed, or no installer was defined!  The user must manually "
                            "install the application!");
            return SETTING_RESULT_NOT_FIXED;
        }
        log->logInfo("Will have the UI prompt the user to see how they want to handle installing '" +
                     mSetting->mAdditionalValue + "'.");
        return SETTING_RESULT_NEEDS_USER_INTERVENTION;
    case kInstall: {
        const int result = installApplication();
        // Here 0 is not success: it says the helper did not install the software. Other values,
        // FIXED included, are final and passed on as they are.
        if (result != 0) {
            return result;
        }
        log->logDebug("ApplicationInstallationSetting is returning not fixed in 1.");
        return SETTING_RESULT_NOT_FIXED;
    }
    case kCheckAgain:
        // Virtual: a process-state handler checks its process here.
        if (settingNeedsToBeFixed() != SETTING_RESULT_NEEDS_FIX) {
            log->logDebug("ApplicationInstallationSetting is returning FIXED in 0.");
            return SETTING_RESULT_FIXED;
        }
        // Forgets the answer, so that the next fix prompts again instead of repeating this check.
        mInstallResponse = kNoDecision;
        log->logDebug("ApplicationInstallationSetting is returning not fixed in 0.");
        return SETTING_RESULT_NOT_FIXED;
    default:
        log->logWarning("Invalid installation response of '" + StringTools::fromInt(mInstallResponse) +
                        "'.  Returning 'not fixed'.");
        return SETTING_RESULT_NOT_FIXED;
    }
}

// Returns 0 when the helper reports anything but FIXED; after that mRequireReboot decides. With 1
// the machine is rebooted, with 2 the selected interface is bounced, and with other values the
// answer is FIXED at once. A follow-up that fails gives NOT_FIXED although the software is
// installed.
int ApplicationInstalledSetting::installApplication()
{
    Logger* log = Logger::getInstance();
    if (mInstallationHelper.installApplication() != SETTING_RESULT_FIXED) {
        return 0;
    }
    log->logDebug("ApplicationInstallationSetting is returning FIXED in 1.");
    const int requireReboot = mSetting != nullptr ? mSetting->mRequireReboot : 0;
    if (requireReboot == kRebootMachine) {
        log->logInfo("We are instructed to reboot the machine....");
        // The restart has to be registered before rebootSystem, because this process ends once the
        // reboot request has succeeded.
        const int result = configureReboot();
        if (result != 0) {
            return result;
        }
        if (mInstallationHelper.rebootSystem()) {
            log->logInfo("Terminating the application because we are rebooting.");
            // Ends the whole process with status 0, so no caller sees a result. std::exit does not
            // unwind the stack: destructors of local objects further up do not run.
            std::exit(0);
        }
        log->logError("Unable to reboot the device!!!  Returning failure even though the software was installed!");
        return SETTING_RESULT_NOT_FIXED;
    }
    if (requireReboot == kBounceInterface) {
        log->logInfo("We are instructed to bounce the selected interface after the installation...");
        OsInterfacesBase* interfaces = mRuntime != nullptr ? mRuntime->getOsInterfacesObject() : nullptr;
        // interfaces is null when mRuntime is, so the first test also protects the use of mRuntime
        // after it.
        if (interfaces != nullptr && interfaces->bounceInterface(mRuntime->getSelectedInterface())) {
            log->logInfo("Done bouncing the selected interface...");
            return SETTING_RESULT_FIXED;
        }
        log->logError("Unable to 'bounce' the selected interface after installing an application!");
        return SETTING_RESULT_NOT_FIXED;
    }
    return SETTING_RESULT_FIXED;
}

// Non-zero only when setupReboot refuses. An empty command line or short name skips the
// registration and still answers 0, so installApplication goes on to the reboot.
int ApplicationInstalledSetting::configureReboot()
{
    if (mSetting == nullptr || mSetting->mRequireReboot != kRebootMachine) {
        return 0;
    }
    if (StringTools::stringIsEmpty(mRestartCommandLine) || StringTools::stringIsEmpty(mShortAppName)) {
        return 0;
    }
    Logger::getInstance()->logDebug("Setting the OS to reboot and run our app again.");
    if (mInstallationHelper.setupReboot()) {
        return 0;
    }
    Logger::getInstance()->logError("Unable to configure the OS to reboot to our app!");
    return SETTING_RESULT_NOT_FIXED;
}

// Answers 0 both when the set-up was removed and when the helper does not support rebooting.
// INVALID makes settingNeedsToBeFixed stop before it looks for the software.
int ApplicationInstalledSetting::removeRebootConfiguration()
{
    if (!mInstallationHelper.supportsRebooting()) {
        return 0;
    }
    if (!mInstallationHelper.removeReboot()) {
        Logger::getInstance()->logError("Unable to remove our reboot modifications from this machine!");
        return SETTING_RESULT_INVALID;
    }
    Logger::getInstance()->logDebug("Removed the restart string from the registry.");
    return 0;
}

UserInterventionData* ApplicationInstalledSetting::getUserInterventionData()
{
    UserInterventionData* data = mInstallationHelper.getOsSpecificUserInterventionData(mSettingId);
    return data != nullptr ? data : SettingHandlerBase::getUserInterventionData();
}

// Three stages in a fixed order: the helper may take the activity over, then the restart details
// are stored, then the response is handled. False means the answer was not accepted; for the help
// link the browser command's result is passed on.
bool ApplicationInstalledSetting::handleUserInterventionActivity(UserInterventionActivity* activity)
{
    Logger* log = Logger::getInstance();
    if (activity == nullptr || mSetting == nullptr) {
        log->logError("Unable to handle a user intervention activity without the activity or the setting data!");
        return false;
    }
    bool verdict = false;
    if (mInstallationHelper.handleOsSpecificUserInterventionActivity(activity, verdict)) {
        log->logDebug("The OS specific handler handled the user intervention activity!");
        return verdict;
    }
    // Applies to 1 and 2 alike and before the response is read, so even a skip or a help link
    // request is refused when one of the two strings is empty.
    if (mSetting->mRequireReboot != 0) {
        if (StringTools::stringIsEmpty(activity->getRestartAppCommandLine())) {
            log->logError("Developer Error : A 'restart app command line' is required for the install setting to work "
                          "properly.");
            return false;
        }
        mRestartCommandLine = activity->getRestartAppCommandLine();
        if (StringTools::stringIsEmpty(activity->getShortAppName())) {
            log->logError("Developer Error : A 'restart short app name' is required for the install setting to work "
                          "properly.");
            return false;
        }
        mShortAppName = activity->getShortAppName();
    }
    switch (activity->getActivityResponse()) {
    case USER_ACTIVITY_INSTALL_SOFTWARE:
        // A refusal leaves mInstallResponse as it was, so the next fix acts on the earlier answer.
        if (!canInstallSoftware()) {
            log->logWarning("UI requested that we install the software.  However, we don't have enough information to "
                            "do that!");
            return false;
        }
        log->logDebug("Recording that we should install the software if possible.");
        mInstallResponse = kInstall;
        return true;
    case USER_ACTIVITY_CHECK_AGAIN:
        log->logDebug("Recording that we should check the status of the installed software.");
        mInstallResponse = kCheckAgain;
        return true;
    case USER_ACTIVITY_LAUNCH_HELP_LINK: {
        log->logDebug("Launching the help link.");
        if (StringTools::stringIsEmpty(mSetting->mHelpLink)) {
            log->logError("Unable to launch the help link, because the setting doesn't have one!");
            return false;
        }
        // Opening the link records no answer; if none was given before, the next fix still finds
        // kNoDecision.
        OsExecuteCommand command(mRuntime);
        return command.openBrowserForUrl(mSetting->mHelpLink);
    }
    case USER_ACTIVITY_SKIP:
        log->logDebug("UI indicated we want to skip installing software.");
        // A required setting not only refuses the skip but also withdraws one recorded earlier.
        if (mSetting->mIsRequired) {
            log->logDebug("Skipping the installation of this software is *NOT* allowed.");
            mSkipRequested = false;
            return false;
        }
        mSkipRequested = true;
        return true;
    default:
        log->logError("Unknown UIA(ai) response of '" + StringTools::fromInt(activity->getActivityResponse()) + "'.");
        return false;
    }
}

}  // namespace nrv
