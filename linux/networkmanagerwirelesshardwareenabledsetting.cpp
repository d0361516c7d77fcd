/*
 * Compares the state of the wireless hardware switch, as NetworkManager reports it, with the state
 * the setting demands. It only reads: a mismatch is reported as needing a fix, while
 * settingCanBeAutoFixed() tells the caller that no automatic fix exists.
 */
#include "linux/networkmanagerwirelesshardwareenabledsetting.h"

#include "dbus/networkmanagerhelper.h"
#include "linux/networkmanagerswitch.h"
#include "util/logger.h"

namespace nrv {

namespace {
Logger* log() { return Logger::getInstance(); }
}  // namespace

NetworkManagerWirelessHardwareEnabledSetting::NetworkManagerWirelessHardwareEnabledSetting(RuntimeData* runtime,
                                                                                           SettingElement* setting)
    : SettingHandlerBase(runtime, setting, SETTING_ID) {}

NetworkManagerWirelessHardwareEnabledSetting::~NetworkManagerWirelessHardwareEnabledSetting() = default;

int NetworkManagerWirelessHardwareEnabledSetting::settingNeedsToBeFixed() {
    if (!validateSetting(VALIDATE_REQUIRED_VALUE)) {
        log()->logError(
            "Setting data provided is invalid for setting the state of the Network Manager wireless hardware state!");
        return SETTING_RESULT_INVALID;
    }
    bool enabled = false;
    // A switch that can't be read is treated like one in the wrong position, not like an invalid
    // setting.
    if (!nmWirelessHwIsEnabled(enabled)) return SETTING_RESULT_NEEDS_FIX;
    // A required value of "1" with the radio blocked gives true against false, so a fix is needed.
    return enabled == NetworkManagerSwitch::demandsOn(mSetting) ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
}

int NetworkManagerWirelessHardwareEnabledSetting::settingCanBeAutoFixed() { return SETTING_RESULT_CANNOT_AUTO_FIX; }

bool NetworkManagerWirelessHardwareEnabledSetting::nmWirelessHwIsEnabled(bool& enabled) {
    NetworkManagerHelper manager(mRuntime);
    if (!manager.getWirelessHardwareEnabled(enabled)) {
        log()->logError("Failed to get the current state of the wireless hardware!");
        return false;
    }
    return true;
}

}  // namespace nrv
