/*
 * Answers both application installation questions with a fixed failure and an error log line,
 * without looking at the runtime or the setting.
 */
#include "linux/applicationinstallationhelper.h"

#include "settings/settingresults.h"
#include "util/logger.h"

namespace nrv {

ApplicationInstallationHelper::ApplicationInstallationHelper(RuntimeData* runtime, SettingElement* setting)
    : ApplicationInstallationHelperBase(runtime, setting)
{
}

bool ApplicationInstallationHelper::softwareInstalled()
{
    Logger::getInstance()->logError("Attempted to check if software was installed on a Linux system!");
    // Here false means that no check was made, not that the software is absent.
    return false;
}

int ApplicationInstallationHelper::installApplication()
{
    Logger::getInstance()->logError("Attempted to install an application on a Linux system!");
    return SETTING_RESULT_NOT_FIXED;
}

}  // namespace nrv
