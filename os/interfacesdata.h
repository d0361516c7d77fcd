#pragma once

#include <string>
#include <vector>

#include "os/interfacedata.h"

namespace nrv {

// An ordered list of short interface entries, as shown to the user.
class InterfacesData {
public:
    InterfacesData();
    ~InterfacesData();

    void addInterfaceData(std::string friendlyName, std::string osName, int interfaceType);
    unsigned int getInterfaceCount() const;
    // A copy of the entry; an empty entry (type -1) for an index at or past the end.
    InterfaceData getInterfaceAt(unsigned int index) const;

private:
    std::vector<InterfaceData> mEntries;
};

}  // namespace nrv
