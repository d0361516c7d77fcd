// Phase 300, "Credential".
#pragma once

#include <string>

#include "worker/credentialformdata.h"
#include "worker/phasebase.h"

namespace nrv {

// Collects the user name and password an 802.1X profile needs: describes the form, rewrites the
// typed name by the item's rules (case, replacement expression, domain suffix), checks it against
// the item's pattern, stores accepted credentials (masked in the log from then on) and reports
// progress to the configuration server before going on to 400 or 500.
class CredentialPhase : public PhaseBase {
public:
    explicit CredentialPhase(RuntimeData* runtimeData);
    ~CredentialPhase() override;

    int handleState0() override;
    int handleState1() override;

    CredentialFormData getCredentialFormData();
    // The name after all three rules; a blank name comes back unchanged.
    std::string getRuleModifiedUsername(std::string name);
    std::string getUsernameAfterCaseChange(std::string name);
    std::string getUsernameAfterReplacementRegex(std::string name);
    // The list's first suffix is the one added; the others only name acceptable endings.
    std::string getUsernameAfterNameSuffix(std::string name, std::string suffixes);
    bool verifyUsernameRegex(std::string name);
    // Nothing is stored when any rule or check refuses; the earlier credentials stay.
    bool setCredentials(std::string name, std::string password, bool submitOnWindows);
    int getPhaseToGoTo();
};

}  // namespace nrv
