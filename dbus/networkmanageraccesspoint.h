// Proxy of one access point seen by a NetworkManager wireless device.
#pragma once

#include <string>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class RuntimeData;
class SsidData;

class NetworkManagerAccessPoint : public DBusCallerHelperBase {
public:
    NetworkManagerAccessPoint(RuntimeData* runtimeData, std::string accessPointPath);
    ~NetworkManagerAccessPoint() override;

    void setApPath(std::string accessPointPath);

    bool getFlags(unsigned int& flags);
    bool getWpaFlags(unsigned int& flags);
    bool getRsnFlags(unsigned int& flags);
    bool getFrequency(unsigned int& frequency);
    bool getHwAddress(std::string& bssid);
    bool getMode(unsigned int& mode);
    bool getMaxBitrate(unsigned int& bitrate);
    bool getStrength(unsigned char& strength);
    // The SSID bytes; the record's hidden state is left as it was.
    bool getSsid(SsidData& ssid);

    // Texts of flag and mode values, for log lines.
    static std::string getFlagsAsAString(unsigned int flags);
    static std::string getModeAsAString(unsigned int mode);
    // A WpaFlags or RsnFlags value.
    static std::string getSecurityFlagsAsAString(unsigned int flags);

private:
    bool failedAt(const char* text);
};

}  // namespace nrv
