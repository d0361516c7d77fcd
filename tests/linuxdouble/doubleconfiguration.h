#pragma once

#include "linux/osconfiguration.h"

namespace nrv {
namespace linuxdouble {

// The Linux configuration object with the steps that write to the machine answered from
// nrv::linuxdouble::machine(): the commit of the connection profile, the pre-configuration
// steps, and keeping or discarding the committed profile and leaving a network (counted); and with handlers made from machine().scriptedSettings for the ids listed there.
// Everything else (the profile-settings store, the configured SSID, the real handlers) is the
// real object's.
class DoubleConfiguration : public OsConfiguration {
public:
    explicit DoubleConfiguration(RuntimeData* runtime);
    ~DoubleConfiguration() override;

    int commit() override;
    int executeOsSpecificPreConfigurationSteps() override;
    void keepCommittedConfiguration() override;
    void discardUnconnectedConfiguration() override;
    void leaveNetwork(bool chainGoesOn) override;
    SettingHandlerBase* getNewSettingHandler(SettingElement* setting) override;
};

}  // namespace linuxdouble
}  // namespace nrv
