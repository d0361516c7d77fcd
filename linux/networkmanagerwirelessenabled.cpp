/*
 * Checks and sets NetworkManager's wireless switch through a short-lived helper made for each
 * call. The check compares the switch with the demanded state; the fix writes that state and then
 * polls the same getter the check uses.
 */
#include "linux/networkmanagerwirelessenabled.h"

#include "dbus/networkmanagerhelper.h"
#include "linux/networkmanagerswitch.h"
#include "util/logger.h"

namespace nrv {

namespace {
Logger* log() { return Logger::getInstance(); }
}  // namespace

NetworkManagerWirelessEnabled::NetworkManagerWirelessEnabled(RuntimeData* runtime, SettingElement* setting)
    : SettingHandlerBase(runtime, setting, SETTING_ID) {}

NetworkManagerWirelessEnabled::~NetworkManagerWirelessEnabled() = default;

int NetworkManagerWirelessEnabled::settingNeedsToBeFixed() {
    if (!validateSetting(VALIDATE_REQUIRED_VALUE)) {
        log()->logError(
            "Setting data provided is invalid for setting the state of the Network Manager wireless support!");
        return SETTING_RESULT_INVALID;
    }
    bool enabled = false;
    // A failed read asks for a fix rather than calling the setting invalid.
    if (!nmWirelessIsEnabled(enabled)) return SETTING_RESULT_NEEDS_FIX;
    return enabled == NetworkManagerSwitch::demandsOn(mSetting) ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
}

int NetworkManagerWirelessEnabled::fixSetting() {
    const bool wanted = NetworkManagerSwitch::demandsOn(mSetting);
    // A refused write skips the read-back, as the first operand already decides. After an accepted
    // one the default of ten reads applies, with at most nine one-second pauses between them, so a
    // switch that never follows ends as not fixed.
    if (!setNetworkManagerWirelessState(wanted) ||
        !NetworkManagerSwitch::readsBackAs(wanted, [this](bool& on) { return nmWirelessIsEnabled(on); })) {
        log()->logError("Failed to set the status of wireless networking support for Network Manager!");
        return SETTING_RESULT_NOT_FIXED;
    }
    return SETTING_RESULT_FIXED;
}

bool NetworkManagerWirelessEnabled::nmWirelessIsEnabled(bool& enabled) {
    NetworkManagerHelper manager(mRuntime);
    if (!manager.getWirelessEnabled(enabled)) {
        log()->logError("Failed to get the current status of wireless networking support from Network Manager!");
        return false;
    }
    return true;
}

bool NetworkManagerWirelessEnabled::setNetworkManagerWirelessState(bool on) {
    NetworkManagerHelper manager(mRuntime);
    return manager.setWirelessEnabled(on);
}

}  // namespace nrv
