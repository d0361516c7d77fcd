// Phase 1400, "Pre-connect".
#pragma once

#include "settings/scriptexecutionphaseintermediate.h"

namespace nrv {

// Runs the profile's pre-connect script, if it has one, then goes on to connect (600).
class PreConnectPhase : public ScriptExecutionPhaseIntermediate {
public:
    explicit PreConnectPhase(RuntimeData* runtimeData);
    ~PreConnectPhase() override;

    int handleState0() override;
};

}  // namespace nrv
