/*
 * Collects interface entries in the order they are added and hands them out by index as copies.
 */
#include "os/interfacesdata.h"

namespace nrv {

InterfacesData::InterfacesData() = default;
InterfacesData::~InterfacesData() = default;

void InterfacesData::addInterfaceData(std::string friendlyName, std::string osName, int interfaceType) {
    InterfaceData entry;
    entry.setFriendlyName(std::move(friendlyName));
    entry.setOsName(std::move(osName));
    entry.setInterfaceType(interfaceType);
    mEntries.push_back(std::move(entry));
}

unsigned int InterfacesData::getInterfaceCount() const { return static_cast<unsigned int>(mEntries.size()); }

// The index is unsigned, so a negative argument becomes a huge one and also yields the empty
// entry.
InterfaceData InterfacesData::getInterfaceAt(unsigned int index) const {
    return index < mEntries.size() ? mEntries[index] : InterfaceData();
}

}  // namespace nrv
