// The "connection" setting group.
#pragma once

#include <string>
#include <vector>

#include "nmconfig/networkmanagerconfigurationsettingsbase.h"

namespace nrv {

// A profile's name, kind, uuid and whether NetworkManager may bring it up by itself.
class NetworkManagerConfigurationConnection : public NetworkManagerConfigurationSettingsBase {
public:
    static constexpr const char* kGroup = "connection";
    struct Keys {
        static constexpr const char* kAutoconnect = "autoconnect";
        static constexpr const char* kAutoconnectPriority = "autoconnect-priority";
        static constexpr const char* kAutoconnectSlaves = "autoconnect-slaves";
        static constexpr const char* kGatewayPingTimeout = "gateway-ping-timeout";
        static constexpr const char* kId = "id";
        static constexpr const char* kInterfaceName = "interface-name";
        static constexpr const char* kLldp = "lldp";
        static constexpr const char* kMaster = "master";
        static constexpr const char* kMetered = "metered";
        static constexpr const char* kName = "name";
        static constexpr const char* kPermissions = "permissions";
        static constexpr const char* kReadOnly = "read-only";
        static constexpr const char* kSecondaries = "secondaries";
        static constexpr const char* kSlaveType = "slave-type";
        static constexpr const char* kTimestamp = "timestamp";
        static constexpr const char* kType = "type";
        static constexpr const char* kUuid = "uuid";
        static constexpr const char* kZone = "zone";
    };

    explicit NetworkManagerConfigurationConnection(RuntimeData* runtimeData);

    Variant* getVariantConfig();
    bool parseData(Variant* content);
    std::string toString();

    // A fresh random version-4 uuid, in NetworkManager's lower-case form. Keeps the old uuid
    // (and logs why) in the unlikely case that the system has no random bytes to give.
    void createNewUuid();
    // Formats 16 random bytes as a version-4 uuid (the version and variant bits are set here).
    static std::string formatUuid(const unsigned char* random16);

    bool getAutoconnect() const { return autoconnect; }
    void setAutoconnect(bool value) { autoconnect = value; }
    int getAutoconnectPriority() const { return autoconnectPriority; }
    void setAutoconnectPriority(int value) { autoconnectPriority = value; }
    std::string getId() const { return id; }
    void setId(std::string value) { id = std::move(value); }
    std::string getInterfaceName() const { return interfaceName; }
    void setInterfaceName(std::string value) { interfaceName = std::move(value); }
    std::string getType() const { return type; }
    void setType(std::string value) { type = std::move(value); }
    std::string getUuid() const { return uuid; }
    void setUuid(std::string value) { uuid = std::move(value); }
    bool getReadOnly() const { return readOnly; }
    unsigned long long getTimestamp() const { return timestamp; }

private:
    bool autoconnect = true;
    int autoconnectPriority = 0;
    int autoconnectSlaves = 0;
    unsigned int gatewayPingTimeout = 0;
    std::string id;
    std::string interfaceName;
    int lldp = 0;
    std::string master;
    int metered = 0;
    std::vector<std::string> permissions;
    bool readOnly = false;
    std::vector<std::string> secondaries;
    std::string slaveType;
    unsigned long long timestamp = 0;
    std::string type;
    std::string uuid;
    std::string zone;
};

}  // namespace nrv
