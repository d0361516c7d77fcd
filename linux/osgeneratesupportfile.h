// The Linux sections of the support file.
#pragma once

#include <string>

#include "settings/generatesupportfilebase.h"

namespace nrv {

// Fills the interface, OS log, wireless and process sections with the output of the system's
// tools and the desktop's proxy settings; the network, web browser and other sections keep the
// header alone. A tool that is missing is named in its section.
class ProxyControls;

class OsGenerateSupportFile : public GenerateSupportFileBase {
public:
    explicit OsGenerateSupportFile(RuntimeData* runtimeData);
    ~OsGenerateSupportFile() override;

    void gatherInterfaceData() override;
    void gatherOsLogData() override;
    void gatherOsProcessData() override;
    void gatherOsWirelessData() override;

    bool hasIfConfig();
    bool hasNetstat();
    void writeAllInterfacesList();
    void writeIpRouteList();
    void writeProxyInformation();
    // The same over the given stores.
    void writeProxyInformation(ProxyControls& controls);

private:
    // The tool's standard output; when the shell reports the tool missing, a line says so.
    std::string runTool(const std::string& command);
    // The heading, then the tool's output as an indented block, or the failure line when it gave none.
    void writeToolBlock(const std::string& heading, const std::string& command, const std::string& failureLine);
};

}  // namespace nrv
