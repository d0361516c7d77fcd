// Phase 800, "Already Configured".
#pragma once

#include "worker/phasebase.h"

namespace nrv {

// Gives the platform a chance to run steps of its own for a machine that may already be set up;
// then user information follows.
class AlreadyConfiguredPhase : public PhaseBase {
public:
    explicit AlreadyConfiguredPhase(RuntimeData* runtimeData);
    ~AlreadyConfiguredPhase() override;

    // 200, or the platform's own non-zero answer unchanged.
    int handleState0() override;
};

}  // namespace nrv
