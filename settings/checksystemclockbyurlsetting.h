// Is the machine's clock within 7 hours of the organisation's server?
#pragma once

#include <string>

#include "settings/checksystemclocksetting.h"
#include "util/datetimehelper.h"

namespace nrv {

// The server's time comes from a timestamp document: its URL is the setting's, or is found through
// the server's system_config.xml next to the configuration's refresh URL or server address. The
// machine passes when its UTC or its local time lies within 7 hours of the server's, to the minute.
class CheckSystemClockByUrlSetting : public CheckSystemClockSetting {
public:
    CheckSystemClockByUrlSetting(RuntimeData* runtime, SettingElement* setting);
    ~CheckSystemClockByUrlSetting() override = default;

    int settingNeedsToBeFixed() override;

    std::string getTimestampUrl();
    std::string stripRefreshUrl(std::string url);
    std::string chopServerAddressUrl(std::string address);
    std::string getTimestampUrlFromSystemConfig(std::string base);
    std::string getTimestampFileFromSystemConfig(std::string text);
    bool getDateFromUrl(std::string url);
    bool systemClockNeedsToBeFixed(bool utc);

private:
    bool ignoreCertificateErrors();

    DateTimeHelper serverTime;
};

}  // namespace nrv
