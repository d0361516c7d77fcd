#pragma once

#include "os/oshttphandlerbase.h"

#include <string>

namespace nrv {

// The Linux HTTP(S) client: the user agent and the distribution's CA bundle.
class OsHttpHandler : public OsHttpHandlerBase {
public:
    OsHttpHandler(std::string applicationName, std::string applicationVersion);
    ~OsHttpHandler() override;

    std::string getUserAgentString() override;
    // Verifies servers against the distribution's bundle (Debian's, else Fedora's); false only
    // when libcurl refuses the bundle path.
    bool updateSslCaStore() override;
};

} // namespace nrv
