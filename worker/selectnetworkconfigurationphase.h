// Phase 900, "Select Network".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "worker/networkconfigurationsdata.h"
#include "worker/phasebase.h"

namespace nrv {

class NetworkItemElement;

// Decides which network item of the configuration will be set up: a valid pre-set name, the
// only item that applies to this machine, or the user's choice (901). Hidden items and items
// without a profile for this OS and version are never offered, not even by name.
class SelectNetworkConfigurationPhase : public PhaseBase {
public:
    explicit SelectNetworkConfigurationPhase(RuntimeData* runtimeData);
    ~SelectNetworkConfigurationPhase() override;

    int handleState0() override;
    int handleState1() override;

    // A copy of the phase's list for the user interface; the caller owns it. The phase builds its
    // list once, on the first request: the flag of a later request has no effect.
    std::unique_ptr<NetworkConfigurationsData> getAvailableNetworkConfigurations(bool includeHidden);
    // Selects the item of that name (byte for byte, the first in document order).
    bool selectNetwork(std::string name);

private:
    // The step result when no network item fits this system: 3 or 20, after the lines that say why.
    int nothingOffered();

    std::vector<NetworkItemElement*> networkItems;  // into the configuration tree, not owned
    std::unique_ptr<NetworkConfigurationsData> configurations;
};

}  // namespace nrv
