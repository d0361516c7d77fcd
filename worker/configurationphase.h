// Phase 500, "Configuration".
#pragma once

#include "worker/phasebase.h"

namespace nrv {

// Stand-in until this phase's own steps exist: it announces itself like every
// phase and ends the step with ERROR_INVALID_INTERNAL_STATE, so the user
// interface shows a clear failure instead of waiting for a screen.
class ConfigurationPhase : public PhaseBase {
public:
    explicit ConfigurationPhase(RuntimeData* runtimeData);
    ~ConfigurationPhase() override;

    int handleState0() override;
};

}  // namespace nrv
