/*
 * Checks and changes whether NetworkManager manages the interface that is selected in the runtime
 * data. The check reads the present state from a device helper and compares it with the state the
 * setting demands; the fix writes the demanded state through a helper of the same kind. Both look
 * the selected interface up afresh on every call, so nothing is remembered between a check and a
 * fix.
 */
#include "linux/networkmanagermanageinterface.h"

#include "dbus/networkmanagerdevicehelper.h"
#include "linux/networkmanagerswitch.h"
#include "os/networkinterfacedata.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {
Logger* log() { return Logger::getInstance(); }
}  // namespace

NetworkManagerManageInterface::NetworkManagerManageInterface(RuntimeData* runtime, SettingElement* setting)
    : SettingHandlerBase(runtime, setting, SETTING_ID) {}

NetworkManagerManageInterface::~NetworkManagerManageInterface() = default;

NetworkInterfaceData* NetworkManagerManageInterface::selectedInterface() {
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError("Unable to check the management by Network Manager, because no interface is selected!");
    }
    return selected;
}

int NetworkManagerManageInterface::settingNeedsToBeFixed() {
    if (!validateSetting(VALIDATE_REQUIRED_VALUE)) {
        log()->logError("Setting data provided is invalid for checking if Network Manager is managing an interface.");
        return SETTING_RESULT_INVALID;
    }
    // Without an interface there is nothing to check or fix: a settings error, not a fix.
    if (selectedInterface() == nullptr) return SETTING_RESULT_INVALID;
    bool managed = false;
    // A state that can't be read counts as needing a fix, so the fix still gets its try.
    if (!nmManagingTargetInterface(managed)) return SETTING_RESULT_NEEDS_FIX;
    // With a required value of "1" and managed false the two sides differ and a fix is needed;
    // with "0" and managed false they agree.
    return managed == NetworkManagerSwitch::demandsOn(mSetting) ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
}

int NetworkManagerManageInterface::fixSetting() {
    if (mRuntime == nullptr) {
        log()->logError("Our runtime data is invalid while trying to fix management of the selected interface!");
        return SETTING_RESULT_INVALID;
    }
    // demandsOn() reads a null setting as off, so without this test a missing setting would take
    // the interface away from NetworkManager.
    if (mSetting == nullptr) {
        log()->logError("Our setting element was NULL while attempting to fix management of the selected interface!");
        return SETTING_RESULT_INVALID;
    }
    NetworkInterfaceData* selected = selectedInterface();
    if (selected == nullptr) return SETTING_RESULT_INVALID;
    if (!nmSetManagingTargetInterface(NetworkManagerSwitch::demandsOn(mSetting))) {
        log()->logError("Unable to change the current state of management by Network Manager for interface '" +
                        selected->interfaceName + "'!");
        return SETTING_RESULT_NOT_FIXED;
    }
    return SETTING_RESULT_FIXED;
}

bool NetworkManagerManageInterface::nmManagingTargetInterface(bool& managed) {
    NetworkInterfaceData* selected = selectedInterface();
    if (selected == nullptr) return false;
    // The device is addressed by osSpecificName; interfaceName serves the messages only.
    NetworkManagerDeviceHelper device(mRuntime, selected->osSpecificName);
    if (!device.getManaged(managed)) {
        log()->logError("Unable to get the current state of management by Network Manager for interface '" +
                        selected->interfaceName + "'!");
        return false;
    }
    return true;
}

bool NetworkManagerManageInterface::nmSetManagingTargetInterface(bool managed) {
    NetworkInterfaceData* selected = selectedInterface();
    if (selected == nullptr) return false;
    NetworkManagerDeviceHelper device(mRuntime, selected->osSpecificName);
    return device.setManaged(managed);
}

}  // namespace nrv
