#include "settings/processstatesetting.h"

#include <chrono>
#include <string>

#include "config/settingelement.h"
#include "util/logger.h"
#include "util/sleeper.h"

namespace nrv {

namespace {

// The kernel keeps a process's command name in 16 bytes, the last one a NUL.
constexpr std::size_t kKernelProcessNameLength = 15;

}  // namespace

ProcessStateSetting::ProcessStateSetting(RuntimeData* runtime, SettingElement* setting)
    : ApplicationInstalledSetting(runtime, setting, kSettingId), mCommand(runtime)
{
}

ProcessStateSetting::~ProcessStateSetting() = default;

bool ProcessStateSetting::mustNotRun() const
{
    return mSetting != nullptr && mSetting->mRequiredValue == "0";
}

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
    const bool running = mCommand.isProcessRunning(processName());
    if (mustNotRun()) {
        return running ? SETTING_RESULT_NEEDS_FIX : SETTING_RESULT_OK;
    }
    return running ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
}

int ProcessStateSetting::fixSetting()
{
    Logger* log = Logger::getInstance();
    if (mSetting == nullptr) {
        log->logError("Unable to fix the process state setting, because it has no setting data!");
        return SETTING_RESULT_INVALID;
    }
    if (mustNotRun()) {
        return mCommand.killProcessByName(processName(), false) ? SETTING_RESULT_FIXED
                                                                             : SETTING_RESULT_NOT_FIXED;
    }
    if (mSetting->mIsInstall) {
        log->logDebug("Using an installation method to 'fix' the process state setting!");
        const int result = ApplicationInstalledSetting::fixSetting();
        if (result != SETTING_RESULT_FIXED) {
            return result;
        }
    }
    if (!mCommand.executeBinaryNoWait(mSetting->mAdditionalValue, false)) {
        log->logError("Failed to start the process '" + mSetting->mAdditionalValue + "'.");
        return SETTING_RESULT_NOT_FIXED;
    }
    for (int attempt = 0; attempt < kStartWaitSeconds; ++attempt) {
        Sleeper::get()->sleep(std::chrono::seconds(1));
        if (settingNeedsToBeFixed() == SETTING_RESULT_OK) {
            return SETTING_RESULT_FIXED;
        }
    }
    log->logError("We seemed to start the requested binary, but it wasn't running after 10 seconds.");
    return SETTING_RESULT_NOT_FIXED;
}

}  // namespace nrv
