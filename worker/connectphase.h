// Phase 600, "Connect".
#pragma once

#include <string>

#include "os/ssiddata.h"
#include "worker/phasebase.h"

namespace nrv {

// Brings the machine onto the network the configuration phase wrote: up to three connect attempts
// at the platform, each followed by a wait for a usable, stable IPv4 address on the selected
// interface. A chained configuration skips connecting and goes on to post-connect at once. Every
// pause goes through the installed sleeper.
//
// States: 0 checks and interface up, 1 one connect attempt, 2 the address wait.
class ConnectPhase : public PhaseBase {
public:
    static constexpr unsigned char kMaxAttempts = 3;
    static constexpr unsigned int kConnectTimeoutSeconds = 30;
    static constexpr int kPollCycles = 3;
    static constexpr int kPollsPerCycle = 45;
    static constexpr int kStabilityReadings = 10;

    explicit ConnectPhase(RuntimeData* runtimeData);
    ~ConnectPhase() override;

    // 620 from an attempt means "the next attempt follows": it never leaves this phase.
    int run() override;
    int handleState0() override;
    int handleState1() override;
    int handleState2() override;

    SsidData getTargetSsid();
    bool connectToNetwork();
    bool targetSsidIsAvailable();
    static bool ipAddressIsValid(std::string address);
    bool selectedInterfaceAddressIsValid();
    bool selectedInterfaceAddressIsStable();
    bool requestIpAddress();

private:
    // The network's new profile is the one the machine keeps: connected and stable, or handed on
    // to the next network of a chain.
    void keepCommittedConfiguration();

    unsigned char attempts = 0;
};

}  // namespace nrv
