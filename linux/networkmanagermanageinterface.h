// Setting 40041: NetworkManager managing the selected interface.
#pragma once

#include "settings/settinghandlerbase.h"

namespace nrv {

class NetworkInterfaceData;

class NetworkManagerManageInterface : public SettingHandlerBase {
public:
    static constexpr unsigned long SETTING_ID = 40041;

    NetworkManagerManageInterface(RuntimeData* runtime, SettingElement* setting);
    ~NetworkManagerManageInterface() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

    bool nmManagingTargetInterface(bool& managed);
    // Writes Managed and waits (up to a minute) until NetworkManager reports it.
    bool nmSetManagingTargetInterface(bool managed);

private:
    NetworkInterfaceData* selectedInterface();
};

}  // namespace nrv
