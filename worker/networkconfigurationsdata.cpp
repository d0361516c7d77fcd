/*
 * Keeps the list of selectable networks and copies it entry by entry. Since each entry has its own
 * heap object, a pointer from getNetworkConfigurationAt() stays valid while further entries are
 * added, but not once another list is assigned to this one.
 */
#include "worker/networkconfigurationsdata.h"

namespace nrv {

NetworkConfigurationsData::NetworkConfigurationsData() = default;

NetworkConfigurationsData::NetworkConfigurationsData(const NetworkConfigurationsData& other)
{
    *this = other;
}

NetworkConfigurationsData& NetworkConfigurationsData::operator=(const NetworkConfigurationsData& other)
{
    if (this != &other) {
        // The copies are built aside, so an allocation that throws leaves the old entries
        // untouched.
        std::vector<std::unique_ptr<SingleNetworkData>> copies;
        copies.reserve(other.entries.size());
        for (const auto& entry : other.entries) {
            copies.push_back(std::make_unique<SingleNetworkData>(*entry));
        }
        entries = std::move(copies);
    }
    return *this;
}

NetworkConfigurationsData::~NetworkConfigurationsData() = default;

void NetworkConfigurationsData::addNetworkConfiguration(std::string name, std::string description, bool isDefault,
                                                        bool isHidden)
{
    auto entry = std::make_unique<SingleNetworkData>();
    entry->networkName = std::move(name);
    entry->description = std::move(description);
    entry->isDefault = isDefault;
    entry->isHidden = isHidden;
    entries.push_back(std::move(entry));
}

int NetworkConfigurationsData::getNumNetworkConfigurations() const
{
    return static_cast<int>(entries.size());
}

SingleNetworkData* NetworkConfigurationsData::getNetworkConfigurationAt(unsigned int index) const
{
    // With 3 entries, indexes 0 to 2 are valid and 3 gives null; a negative int converts to a huge
    // unsigned value and gives null too.
    return index < entries.size() ? entries[index].get() : nullptr;
}

}  // namespace nrv
