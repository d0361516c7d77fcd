/*
 * Implements the record of one network interface, where every privately held value is read and
 * written under the record's own mutex. The getters hand back copies, so a caller keeps nothing
 * that a later update could change under it. The lock covers one call at a time: two getters
 * called in a row may see values from before and after an update. The plain public fields bypass
 * the lock.
 */
#include "os/networkinterfacedata.h"

#include "util/mutexlocker.h"
#include "util/platformmutex.h"

namespace nrv {

namespace {
constexpr const char* kMutexName = "Network Interface Data Mutex";
}

NetworkInterfaceData::NetworkInterfaceData() : mMutex(new PlatformMutex(kMutexName)) {}

// The copy gets a lock of its own and reads each guarded field through the source's getter, so
// it never holds both records' locks at once.
NetworkInterfaceData::NetworkInterfaceData(const NetworkInterfaceData& other)
    : friendlyName(other.friendlyName),
      manufacturer(other.manufacturer),
      driverVersion(other.driverVersion),
      interfaceName(other.interfaceName),
      macAddress(other.macAddress),
      description(other.description),
      ipAddress(other.ipAddress),
      hasLink(other.hasLink),
      osSpecificName(other.osSpecificName),
      driverProvider(other.driverProvider),
      connectionName(other.connectionName),
      isEnabled(other.isEnabled),
      interfaceType(other.interfaceType),
      mMutex(new PlatformMutex(kMutexName)) {
    // These copies run in the body because each setter locks mMutex, which must exist by then. It
    // is declared last in the class and so is initialised after all other fields. A new guarded
    // field needs its own line here, or copies silently keep its default.
    setMaxSpeed(other.getMaxSpeed());
    setDriverDate(other.getDriverDate());
    setDriverName(other.getDriverName());
    setCurrentSpeed(other.getCurrentSpeed());
    setChipset(other.getChipset());
    setModel(other.getModel());
    setEncryptionSupported(other.getEncryptionSupported());
    setAuthenticationSupported(other.getAuthenticationSupported());
    setPhysSupported(other.getPhysSupported());
    setSignalStrength(other.getSignalStrength());
    setUsingDhcp(other.getUsingDhcp());
}

// Defined here and not in the header, where PlatformMutex is only forward declared: unique_ptr
// needs the complete type to delete it.
NetworkInterfaceData::~NetworkInterfaceData() = default;

// The getter's return value is copied before the lock goes out of scope, so a concurrent setter
// cannot change a string halfway through the copy.
#define NRV_GUARDED_ACCESSORS(Type, Name, member)              \
    Type NetworkInterfaceData::get##Name() const {             \
        MutexLocker lock(mMutex.get());                        \
        return member;                                         \
    }                                                          \
    void NetworkInterfaceData::set##Name(const Type& value) {  \
        MutexLocker lock(mMutex.get());                        \
        member = value;                                        \
    }

NRV_GUARDED_ACCESSORS(std::string, MaxSpeed, mMaxSpeed)
NRV_GUARDED_ACCESSORS(std::string, DriverDate, mDriverDate)
NRV_GUARDED_ACCESSORS(std::string, DriverName, mDriverName)
NRV_GUARDED_ACCESSORS(std::string, CurrentSpeed, mCurrentSpeed)
NRV_GUARDED_ACCESSORS(std::string, Chipset, mChipset)
NRV_GUARDED_ACCESSORS(std::string, Model, mModel)
NRV_GUARDED_ACCESSORS(unsigned int, EncryptionSupported, mEncryptionSupported)
NRV_GUARDED_ACCESSORS(unsigned int, AuthenticationSupported, mAuthenticationSupported)
NRV_GUARDED_ACCESSORS(std::string, PhysSupported, mPhysSupported)
NRV_GUARDED_ACCESSORS(std::string, SignalStrength, mSignalStrength)

#undef NRV_GUARDED_ACCESSORS

int NetworkInterfaceData::getUsingDhcp() const {
    // Written out by hand because the setter takes its int by value, while the macro would
    // generate a const reference parameter.
    MutexLocker lock(mMutex.get());
    return mUsingDhcp;
}

void NetworkInterfaceData::setUsingDhcp(int usingDhcp) {
    MutexLocker lock(mMutex.get());
    mUsingDhcp = usingDhcp;
}

}  // namespace nrv
