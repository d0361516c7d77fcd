// Phase 700, "Post-connect".
#pragma once

#include "settings/scriptexecutionphaseintermediate.h"

namespace nrv {

// After connecting: runs the profile's post-connect script, checks the network item's validation
// URL, reports the connection to the configuration server, opens the item's final URL in the
// browser, and then ends the run with success or moves on to the next network of a chain.
//
// States: 0 the script, 1 the validation, 2 the end. A step that fails stays at its state, so
// the next execute() repeats that step only.
class PostConnectPhase : public ScriptExecutionPhaseIntermediate {
public:
    explicit PostConnectPhase(RuntimeData* runtimeData);
    ~PostConnectPhase() override;

    int handleState0() override;
    int handleState1() override;
    int handleState2() override;

    bool memoryIsValid();
    bool haveValidationUrl();
    bool checkValidationUrl();

private:
    bool remoteUploadEnabled();
};

}  // namespace nrv
