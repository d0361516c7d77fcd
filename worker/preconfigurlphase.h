// Phase 400, "PreConfigUrl".
#pragma once

#include <string>
#include <vector>

#include "worker/phasebase.h"

namespace nrv {

// Calls the selected item's registration (pre-configuration) URL once per run before the machine
// is configured, with the user's credentials, and passes or fails the run on the HTTP result code
// by the item's registration_behavior: 0 passes 200 only, 1 passes anything but 401.
class PreConfigUrlPhase : public PhaseBase {
public:
    explicit PreConfigUrlPhase(RuntimeData* runtimeData);
    ~PreConfigUrlPhase() override;

    int handleState0() override;

    // The HTTP status of the last request of this phase object; -1 before any request.
    int getServerResultCode() const { return serverResultCode; }

    bool runPreConfigUrl(std::string url);
    // The address and the POST data (the query with its variables filled in, URL-encoded).
    std::vector<std::string> processUrl(std::string url);
    bool executeAndValidateUrl(std::vector<std::string> pieces);

private:
    int serverResultCode = -1;
};

}  // namespace nrv
