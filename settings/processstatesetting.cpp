/*
 * Checks that a named process is running, or is not running, and starts or stops it to match. The
 * fix does not rely on the start or stop call alone: it repeats the check through
 * waitForCheckToPass until the check passes, time runs out or the program is asked to stop. When
 * the setting asks for it, the inherited installation runs before the start.
 */
#include "settings/processstatesetting.h"

#include <chrono>
#include <string>

#include "config/settingelement.h"
#include "util/logger.h"
#include "util/sleeper.h"
#include "util/stoprequest.h"

namespace nrv {

namespace {

// The kernel keeps a process's command name in 16 bytes, the last one a NUL.
constexpr std::size_t kKernelProcessNameLength = 15;

// A program asked to stop usually goes within a moment: it is looked for again often.
constexpr std::chrono::milliseconds kStopPoll{100};

}  // namespace

ProcessStateSetting::ProcessStateSetting(RuntimeData* runtime, SettingElement* setting)
    : ApplicationInstalledSetting(runtime, setting, kSettingId), mCommand(runtime)
{
}

ProcessStateSetting::~ProcessStateSetting() = default;

// Only the exact text "0" forbids the process; any other value asks for it to run.
bool ProcessStateSetting::mustNotRun() const
{
    return mSetting != nullptr && mSetting->mRequiredValue == "0";
}

// Takes the last path component and cuts it to the length the kernel keeps, since a longer name
// could not match. For example, "/usr/bin/gnome-settings-daemon" becomes "gnome-settings-", which
// is 15 characters.
std::string ProcessStateSetting::processName() const
{
    if (mSetting == nullptr) {
        return "";
    }
    const std::string& value = mSetting->mAdditionalValue;
    const std::size_t slash = value.rfind('/');
    std::string name = slash == std::string::npos ? value : value.substr(slash + 1);
    return name.substr(0, kKernelProcessNameLength);
}

int ProcessStateSetting::settingNeedsToBeFixed()
{
    if (!validateSetting(VALIDATE_REQUIRED_VALUE | VALIDATE_ADDITIONAL_VALUE)) {
        return SETTING_RESULT_INVALID;
    }
    if (mustNotRun()) {
        return mCommand.isOwnProcessRunning(processName()) ? SETTING_RESULT_NEEDS_FIX : SETTING_RESULT_OK;
    }
    return mCommand.isProcessRunning(processName()) ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
}

// Sleeps before each check, so even an immediate success costs one pause. False means either a
// stop request or that the pauses ran out; callers ask StopRequest to tell them apart.
bool ProcessStateSetting::waitForCheckToPass(std::chrono::milliseconds pause, int pauses)
{
    for (int attempt = 0; attempt < pauses; ++attempt) {
        Sleeper::get()->sleep(pause);
        if (StopRequest::raised()) {
            Logger::getInstance()->logWarning("Stopped waiting for the process '" + processName() +
                                              "', because the program is stopping.");
            return false;
        }
        if (settingNeedsToBeFixed() == SETTING_RESULT_OK) {
            return true;
        }
    }
    return false;
}

int ProcessStateSetting::fixSetting()
{
    Logger* log = Logger::getInstance();
    if (mSetting == nullptr) {
        log->logError("Unable to fix the process state setting, because it has no setting data!");
        return SETTING_RESULT_INVALID;
    }
    if (mustNotRun()) {
        if (!mCommand.killProcessByName(processName(), false)) {
            return SETTING_RESULT_NOT_FIXED;
        }
        // A signalled program may take a moment to save and go, and one that ignores the signal
        // keeps running: only the process table tells whether it is gone.
        const int pauses = static_cast<int>(std::chrono::seconds(kStopWaitSeconds) / kStopPoll);
        // The wait in seconds is divided into pauses of 100 ms, ten to the second, so 5 seconds
        // would give 50 checks.
        if (waitForCheckToPass(kStopPoll, pauses)) {
            return SETTING_RESULT_FIXED;
        }
        // A stop request has already been logged by waitForCheckToPass, and the full time has not
        // passed then.
        if (!StopRequest::raised()) {
            log->logError("The process '" + processName() + "' was asked to stop, but it was still running after " +
                          std::to_string(kStopWaitSeconds) + " seconds.");
        }
        return SETTING_RESULT_NOT_FIXED;
    }
    if (mSetting->mIsInstall) {
        log->logDebug("Using an installation method to 'fix' the process state setting!");
        const int result = ApplicationInstalledSetting::fixSetting();
        // A failed installation ends the fix with its own result code; a successful one goes on to
        // start the program.
        if (result != SETTING_RESULT_FIXED) {
            return result;
        }
    }
    // Starting uses the whole configured value, while the check uses the shortened name from
    // processName.
    if (!mCommand.executeBinaryNoWait(mSetting->mAdditionalValue, false)) {
        log->logError("Failed to start the process '" + mSetting->mAdditionalValue + "'.");
        return SETTING_RESULT_NOT_FIXED;
    }
    // With pauses of one second, the number of pauses equals the number of seconds.
    if (waitForCheckToPass(std::chrono::seconds(1), kStartWaitSeconds)) {
        return SETTING_RESULT_FIXED;
    }
    if (StopRequest::raised()) {
        return SETTING_RESULT_NOT_FIXED;
    }
    log->logError("We seemed to start the requested binary, but it wasn't running after 10 seconds.");
    return SETTING_RESULT_NOT_FIXED;
}

}  // namespace nrv
