// Phase 1000, "Select Interface".
#pragma once

#include <memory>
#include <string>

#include "os/interfacesdata.h"
#include "worker/phasebase.h"

namespace nrv {

class InterfacesDataHelper;
class NetworkInterfaceData;

// Decides which interface the selected network item is configured on, and with it the profile:
// a pre-set interface name, an automatic choice when it is clear (the only fitting interface, the
// only one with link, the only one enabled), or the user's choice (1001). Then it fills the
// variables of the item's default credentials, sends the initial session data when the item asks
// for it and makes sure the interface is up.
class SelectInterfaceConfigurationPhase : public PhaseBase {
public:
    explicit SelectInterfaceConfigurationPhase(RuntimeData* runtimeData);
    ~SelectInterfaceConfigurationPhase() override;

    int handleState0() override;
    int handleState1() override;

    // A copy of the list of every interface (all) or of those the item has a profile for; the
    // caller owns it. Null when no list can be made.
    std::unique_ptr<InterfacesData> getAvailableInterfaces(bool all);
    // Accepted only in state 1, for an interface of a kind the last list allowed and for which
    // exactly one profile of the item fits.
    bool setSelectedInterface(std::string name);

    bool usePreSetInterface();
    bool autoSelectedInterface();
    bool onlyOneInterfaceHasLink();
    bool onlyOneInterfaceIsEnabled();
    // The platform's cached record of that name (not owned), or null.
    NetworkInterfaceData* findInterfaceByOsName(std::string name);
    void mapConfigurationDataIfNeeded();
    void uploadOsSessionData();

private:
    // The helper's list, lent: it ends when the other kind of list is asked for or with the phase.
    InterfacesData* listInterfaces(bool all);
    // The only interface of the fitting list whose link (or enabled) state is 1.
    bool onlyOneInterfaceWith(int NetworkInterfaceData::*field, const std::string& unavailableLine,
                              const std::string& reason);
    int bringInterfaceUp(bool announce);

    std::string selectedInterfaceName;
    bool wiredAllowed = false;
    bool wirelessAllowed = false;
    std::unique_ptr<InterfacesDataHelper> interfacesHelper;
};

}  // namespace nrv
