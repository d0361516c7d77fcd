#pragma once

#include <memory>
#include <vector>

#include "os/interfacesdata.h"
#include "os/networkinterfacedata.h"

namespace nrv {

class RuntimeData;

// Turns the interface inventory into the short list the user chooses from. The returned list
// stays owned by this object and lives until it builds a list of the other type or is destroyed.
class InterfacesDataHelper {
public:
    static constexpr unsigned char LIST_ALL_INTERFACES = 0;
    static constexpr unsigned char LIST_CONFIG_RELATED = 1;
    static constexpr unsigned char LIST_NONE = 255;

    explicit InterfacesDataHelper(RuntimeData* runtime);
    ~InterfacesDataHelper();

    InterfacesDataHelper(const InterfacesDataHelper&) = delete;
    InterfacesDataHelper& operator=(const InterfacesDataHelper&) = delete;

    InterfacesData* getAvailableInterfaces(unsigned char listType);
    bool getAllInterfaces(std::vector<NetworkInterfaceData*> records);
    bool getConfigRelatedIntsOnly(std::vector<NetworkInterfaceData*> records);

private:
    std::unique_ptr<InterfacesData> mList;
    unsigned char mListType = LIST_NONE;
    RuntimeData* mRuntime;
};

}  // namespace nrv
