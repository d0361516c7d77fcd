/*
 * Chooses the concrete handler class for a setting by its numeric id. The base class calls
 * getNewSettingHandler when its cache holds nothing for the element, then stores the returned
 * object and deletes it later. A direct caller would own the object itself.
 */
#include "settings/handlecommonsettings.h"

#include "config/settingelement.h"
#include "settings/applicationinstalledsetting.h"
#include "settings/checksystemclockbyurlsetting.h"
#include "settings/checksystemclocksetting.h"
#include "settings/getsignedcertificate.h"
#include "settings/processstatesetting.h"
#include "util/logger.h"

namespace nrv {

namespace {

constexpr unsigned long kCheckSystemClock = 80020;
constexpr unsigned long kCheckSystemClockByUrl = 80024;
constexpr unsigned long kProcessState = ProcessStateSetting::kSettingId;
constexpr unsigned long kApplicationInstalled = ApplicationInstalledSetting::kSettingId;

}  // namespace

HandleCommonSettings::HandleCommonSettings(RuntimeData* runtime) : HandleSettingsBase(runtime) {}

HandleCommonSettings::~HandleCommonSettings() = default;

// A null result has two meanings: a null setting, which is logged as an error, and an id without a
// case here, which passes silently so that the caller can ask elsewhere. Each case label must be a
// distinct value, or the switch does not compile.
SettingHandlerBase* HandleCommonSettings::getNewSettingHandler(SettingElement* setting)
{
    if (setting == nullptr) {
        Logger::getInstance()->logError("A NULL value was passed in to getNewSettingHandler()!");
        return nullptr;
    }
    switch (setting->mId) {
    case kCheckSystemClock: return new CheckSystemClockSetting(mRuntime, setting);
    case kCheckSystemClockByUrl: return new CheckSystemClockByUrlSetting(mRuntime, setting);
    case kProcessState: return new ProcessStateSetting(mRuntime, setting);
    case kApplicationInstalled: return new ApplicationInstalledSetting(mRuntime, setting);
    case SETTING_ID_GENERATE_CLIENT_CERTIFICATE: return new GetSignedCertificate(mRuntime, setting);
    default: return nullptr;
    }
}

}  // namespace nrv
