/*
 * Holds the two names and the type number of one interface, with no checks on what is set.
 */
#include "os/interfacedata.h"

namespace nrv {

InterfaceData::InterfaceData() { clear(); }

// Returns the object to its freshly constructed state; type -1 marks an entry without a type.
void InterfaceData::clear() {
    mFriendlyName.clear();
    mOsName.clear();
    mInterfaceType = -1;
}

std::string InterfaceData::friendlyName() const { return mFriendlyName; }
void InterfaceData::setFriendlyName(std::string name) { mFriendlyName = std::move(name); }
std::string InterfaceData::osName() const { return mOsName; }
void InterfaceData::setOsName(std::string name) { mOsName = std::move(name); }
int InterfaceData::interfaceType() const { return mInterfaceType; }
void InterfaceData::setInterfaceType(int type) { mInterfaceType = type; }

}  // namespace nrv
