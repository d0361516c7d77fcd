// The dispatcher of the settings every platform shares.
#pragma once

#include "settings/handlesettingsbase.h"

namespace nrv {

// Makes the platform-independent handlers: clock checks, process state, installed applications and
// client-certificate enrolment. The configuration phase asks it first and the platform's
// dispatcher only for ids this one does not know.
class HandleCommonSettings : public HandleSettingsBase {
public:
    explicit HandleCommonSettings(RuntimeData* runtime);
    ~HandleCommonSettings() override;

    SettingHandlerBase* getNewSettingHandler(SettingElement* setting) override;
};

}  // namespace nrv
