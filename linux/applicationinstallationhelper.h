// Installed-software questions on Linux.
#pragma once

#include "os/applicationinstallationhelperbase.h"

namespace nrv {

// Linux desktops have no installer the program could drive as the logged-in user, and no one
// package database to ask: checking for software and installing it both fail, so the setting
// leaves the choice to the user. Rebooting keeps the base's answers (not supported).
class ApplicationInstallationHelper : public ApplicationInstallationHelperBase {
public:
    ApplicationInstallationHelper(RuntimeData* runtime, SettingElement* setting);
    ~ApplicationInstallationHelper() = default;

    bool softwareInstalled() override;
    int installApplication() override;
};

}  // namespace nrv
