// Setting 40040: the wireless hardware (radio kill) switch, which only the user can turn.
#pragma once

#include "settings/settinghandlerbase.h"

namespace nrv {

class NetworkManagerWirelessHardwareEnabledSetting : public SettingHandlerBase {
public:
    static constexpr unsigned long SETTING_ID = 40040;

    NetworkManagerWirelessHardwareEnabledSetting(RuntimeData* runtime, SettingElement* setting);
    ~NetworkManagerWirelessHardwareEnabledSetting() override;

    int settingNeedsToBeFixed() override;
    // Always SETTING_RESULT_CANNOT_AUTO_FIX: no software can flip a hardware switch.
    int settingCanBeAutoFixed() override;

    bool nmWirelessHwIsEnabled(bool& enabled);
};

}  // namespace nrv
