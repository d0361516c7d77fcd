// Proxy of the 802.1X supplicant's D-Bus service, for what it tells about an authentication.
#pragma once

#include <string>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class DBusSignalInterface;
class RuntimeData;

// NetworkManager hands 802.1X to the supplicant and reports only its own verdict, which is the
// same ("secrets were required") whether the network refused the login or never answered. The
// supplicant says which: its interface object sends EAP("completion", "failure") when the
// authentication server refused. NetworkManager makes that object when an 802.1X activation
// starts, and the supplicant announces it with InterfaceAdded.
class WpaSupplicantHelper : public DBusCallerHelperBase {
public:
    explicit WpaSupplicantHelper(RuntimeData* runtimeData);
    ~WpaSupplicantHelper() override;

    // The supplicant's object for a kernel interface; false (quietly) when it has none or the
    // supplicant is not running.
    bool getInterface(const std::string& interfaceName, std::string& path);
    // InterfaceAdded(o path, a{sv} properties) of the supplicant itself.
    bool listenToInterfaceAdded(DBusSignalInterface* callback);
    // EAP(s status, s parameter) of one of its interface objects.
    bool listenToEap(const std::string& path, DBusSignalInterface* callback);

    static constexpr const char* kInterface = "fi.w1.wpa_supplicant1.Interface";
    static constexpr const char* kService = "fi.w1.wpa_supplicant1";
};

}  // namespace nrv
