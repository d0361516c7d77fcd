// Phase 200, "User Information".
#pragma once

#include <string>

#include "worker/phasebase.h"

namespace nrv {

// Shows the administrator's message of the selected item (201) when there is one, then the list
// of changes to the machine (202, not again on a chained network), and chooses the road:
// credentials (300), the pre-configuration URL (400) or configuration (500).
class UserInformationPhase : public PhaseBase {
public:
    explicit UserInformationPhase(RuntimeData* runtimeData);
    ~UserInformationPhase() override;

    int handleState0() override;
    int handleState1() override;
    int handleState2() override;

    // The selected item's message; "" without one.
    std::string getUserMessage();
};

}  // namespace nrv
