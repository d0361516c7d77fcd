// The network items the user may choose from, as handed to the user interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace nrv {

// One selectable network item.
class SingleNetworkData {
public:
    std::string networkName;
    std::string description;
    bool isDefault = false;
    bool isHidden = false;
};

// The list owns its entries. A copy is a deep copy: the user interface is handed copies, so it
// never holds a pointer into a list that the worker may rebuild or delete.
class NetworkConfigurationsData {
public:
    NetworkConfigurationsData();
    NetworkConfigurationsData(const NetworkConfigurationsData& other);
    NetworkConfigurationsData& operator=(const NetworkConfigurationsData& other);
    ~NetworkConfigurationsData();

    void addNetworkConfiguration(std::string name, std::string description, bool isDefault, bool isHidden);
    int getNumNetworkConfigurations() const;
    // The entry, still owned by the list; null for an index at or past the end.
    SingleNetworkData* getNetworkConfigurationAt(unsigned int index) const;

private:
    std::vector<std::unique_ptr<SingleNetworkData>> entries;
};

}  // namespace nrv
