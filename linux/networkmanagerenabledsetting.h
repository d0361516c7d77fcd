// Setting 40038: NetworkManager's networking switch.
#pragma once

#include "settings/settinghandlerbase.h"

namespace nrv {

class NetworkManagerEnabledSetting : public SettingHandlerBase {
public:
    static constexpr unsigned long SETTING_ID = 40038;

    NetworkManagerEnabledSetting(RuntimeData* runtime, SettingElement* setting);
    ~NetworkManagerEnabledSetting() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

    // True when NetworkManager runs, is awake and has networking on; an unreachable
    // NetworkManager counts as off.
    bool networkManagerIsEnabled();
    bool setNetworkManagerState(bool on);
};

}  // namespace nrv
