/*
 * Supplies the default answers of the optional platform hooks, so that a platform class overrides
 * only what it supports.
 */
#include "os/applicationinstallationhelperbase.h"

namespace nrv {

UserInterventionData* ApplicationInstallationHelperBase::getOsSpecificUserInterventionData(unsigned long) {
    return nullptr;
}

bool ApplicationInstallationHelperBase::handleOsSpecificUserInterventionActivity(UserInterventionActivity*, bool&) {
    return false;
}

bool ApplicationInstallationHelperBase::supportsRebooting() { return false; }

bool ApplicationInstallationHelperBase::setupReboot() { return false; }

// True, unlike its neighbours: setupReboot() here arranges nothing, so there is nothing to undo.
bool ApplicationInstallationHelperBase::removeReboot() { return true; }

bool ApplicationInstallationHelperBase::rebootSystem() { return false; }

}  // namespace nrv
