// Phase 100, "Startup": OS check, interface inventory, locating, downloading,
// parsing and verifying the configuration, and session.properties.
#pragma once

#include "worker/phasebase.h"

namespace nrv {

// States: 0 OS check and inventory, 1 locate, parse and checksum,
// 2 session.properties, then hand-over to network selection (900). A step
// that fails stays at its state, so the next execute() tries it again; a
// failed checksum returns 105 and the next execute() continues at state 2.
class StartupPhase : public PhaseBase {
public:
    explicit StartupPhase(RuntimeData* runtimeData);
    ~StartupPhase() override;

    int handleState0() override;
    int handleState1() override;
    int handleState2() override;

private:
    void preloadBannedSymbols();
    void logOsInformation();
    bool locateConfiguration();
    bool locateConfigurationFromProvidedUrl();
    bool locateConfigurationFromProvidedPath();
    bool locateConfigurationFromOsSpecificUrl();
    bool locateConfigurationFromOsSpecificPath();
    bool convertConfigurationUrlToBaseUrl();
    bool downloadConfigurationFile();
    bool parseConfiguration();
    // True when the configuration FAILED the checksum test.
    bool validateConfiguration();
    bool loadSessionProperties();
};

}  // namespace nrv
