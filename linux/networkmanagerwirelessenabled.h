// Setting 40039: NetworkManager's wireless (software) switch.
#pragma once

#include "settings/settinghandlerbase.h"

namespace nrv {

// A fix counts as done only once the switch reads back as demanded, not when the write is
// accepted.
class NetworkManagerWirelessEnabled : public SettingHandlerBase {
public:
    static constexpr unsigned long SETTING_ID = 40039;

    NetworkManagerWirelessEnabled(RuntimeData* runtime, SettingElement* setting);
    ~NetworkManagerWirelessEnabled() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

    // Returns whether the read worked; the state goes to enabled.
    bool nmWirelessIsEnabled(bool& enabled);
    bool setNetworkManagerWirelessState(bool on);
};

}  // namespace nrv
