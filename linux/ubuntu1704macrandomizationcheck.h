#pragma once

#include <string>
#include <vector>

namespace nrv {

class RuntimeData;

// Ubuntu 17.04's NetworkManager randomises the MAC address while scanning, which many
// wireless cards do not cope with. Only root can switch it off
// (wifi.scan-rand-mac-address=no in [device]), so this only tells whether the user must be
// warned. The configuration files are found through nrv::SystemPaths.
class Ubuntu1704MacRandomizationCheck {
public:
    explicit Ubuntu1704MacRandomizationCheck(RuntimeData* runtimeData);

    bool requiresNetworkManagerChanges();
    bool networkManagerHasSetting();
    bool networkManagerFileHasSetting(std::string path);
    std::vector<std::string> getFilesInDirectory(std::string path);

private:
    RuntimeData* mRuntimeData;
};

} // namespace nrv
