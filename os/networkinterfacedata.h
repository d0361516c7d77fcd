#pragma once

#include <memory>
#include <string>

namespace nrv {

class PlatformMutex;

// Interface types shared by the inventory records and the short list entries.
constexpr int INTERFACE_TYPE_WIRED = 1;
constexpr int INTERFACE_TYPE_WIRELESS = 2;

// The full inventory of one network interface. The plain public fields are written while the
// platform layer builds the record and only read afterwards; the private fields may be refreshed
// later (signal strength, speeds) from another thread, so they sit behind the record's own lock.
// Records are copied with the copy constructor only and never assigned.
class NetworkInterfaceData {
public:
    NetworkInterfaceData();
    NetworkInterfaceData(const NetworkInterfaceData& other);
    NetworkInterfaceData& operator=(const NetworkInterfaceData&) = delete;
    ~NetworkInterfaceData();

    std::string friendlyName;
    std::string manufacturer;
    std::string driverVersion;
    std::string interfaceName;
    std::string macAddress;
    std::string description;
    std::string ipAddress;
    int hasLink = -1;
    std::string osSpecificName;
    std::string driverProvider;
    std::string connectionName;
    int isEnabled = -1;
    int interfaceType = -2;

    int getUsingDhcp() const;
    void setUsingDhcp(int usingDhcp);
    std::string getMaxSpeed() const;
    void setMaxSpeed(const std::string& value);
    std::string getDriverDate() const;
    void setDriverDate(const std::string& value);
    std::string getDriverName() const;
    void setDriverName(const std::string& value);
    std::string getCurrentSpeed() const;
    void setCurrentSpeed(const std::string& value);
    std::string getChipset() const;
    void setChipset(const std::string& value);
    std::string getModel() const;
    void setModel(const std::string& value);
    unsigned int getEncryptionSupported() const;
    void setEncryptionSupported(const unsigned int& bits);
    unsigned int getAuthenticationSupported() const;
    void setAuthenticationSupported(const unsigned int& bits);
    std::string getPhysSupported() const;
    void setPhysSupported(const std::string& value);
    std::string getSignalStrength() const;
    void setSignalStrength(const std::string& value);

    // The record's own lock; exposed so that tests and callers can see it is never shared.
    PlatformMutex* mutex() const { return mMutex.get(); }

private:
    int mUsingDhcp = -1;
    std::string mMaxSpeed;
    std::string mDriverDate;
    std::string mDriverName;
    std::string mCurrentSpeed;
    std::string mChipset;
    std::string mModel;
    unsigned int mEncryptionSupported = 0;
    unsigned int mAuthenticationSupported = 0;
    std::string mPhysSupported;
    std::string mSignalStrength;
    std::unique_ptr<PlatformMutex> mMutex;
};

}  // namespace nrv
