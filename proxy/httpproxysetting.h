// The handler of the HTTP proxy setting (80028).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "proxy/proxycontrols.h"
#include "settings/settinghandlerbase.h"

namespace nrv {

class RuntimeData;
class SettingElement;

// Checks that every proxy store present on the machine holds the proxy the profile asks for, and
// writes it into all of them. The required value is the proxy type (0 none, 1 autodetect,
// 2 manual, 3 by URL); the additional value is the server ("host" or "host:port", port 80 when
// absent) for type 2 and the automatic configuration URL for type 3. Each present store gets the
// whole change (the type, then its server and port or its URL); one store's refusal leaves the
// others changed and makes the fix fail.
class HttpProxySetting : public SettingHandlerBase {
public:
    static constexpr unsigned long SETTING_ID = 80028;

    HttpProxySetting(RuntimeData* runtimeData, SettingElement* setting);
    // With stores of the caller's choosing instead of the machine's three.
    HttpProxySetting(RuntimeData* runtimeData, SettingElement* setting,
                     std::vector<std::unique_ptr<ProxySettingsBase>> stores);
    ~HttpProxySetting() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

    bool validateAddressAndPort();
    bool validateProxyUrl();
    bool fixNoProxyConfigured();
    bool fixAutodetectProxyConfigured();
    bool fixManualProxyConfigured();
    bool fixAutomaticProxyWithUrlConfigured();

    ProxyControls& controls() { return mControls; }

private:
    int wantedType() const;
    std::string additionalValue() const;

    ProxyControls mControls;
};

}  // namespace nrv
