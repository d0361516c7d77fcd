/*
 * Checks and switches NetworkManager's networking to the state the setting demands. The check
 * compares networkManagerIsEnabled() with the wanted state; the fix sends the switch request and
 * then uses the same test to confirm that the change took effect.
 */
#include "linux/networkmanagerenabledsetting.h"

#include "dbus/networkmanagerhelper.h"
#include "linux/networkmanagerswitch.h"
#include "util/logger.h"

namespace nrv {

namespace {
Logger* log() { return Logger::getInstance(); }

// Either of these states counts as off, before the networking flag is even asked for.
constexpr unsigned int kStateUnknown = 0;
constexpr unsigned int kStateAsleep = 10;
}  // namespace

NetworkManagerEnabledSetting::NetworkManagerEnabledSetting(RuntimeData* runtime, SettingElement* setting)
    : SettingHandlerBase(runtime, setting, SETTING_ID) {}

NetworkManagerEnabledSetting::~NetworkManagerEnabledSetting() = default;

int NetworkManagerEnabledSetting::settingNeedsToBeFixed() {
    if (!validateSetting(VALIDATE_REQUIRED_VALUE)) {
        log()->logError("Setting data provided is invalid for setting the state of Network Manager!");
        return SETTING_RESULT_INVALID;
    }
    // The setting may demand off as well as on, so a disabled NetworkManager can be the correct
    // result.
    const bool wanted = NetworkManagerSwitch::demandsOn(mSetting);
    return networkManagerIsEnabled() == wanted ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
}

int NetworkManagerEnabledSetting::fixSetting() {
    const bool wanted = NetworkManagerSwitch::demandsOn(mSetting);
    // NetworkManager answers Enable before it has left or entered its sleep.
    if (!setNetworkManagerState(wanted) ||
        !NetworkManagerSwitch::readsBackAs(wanted, [this](bool& on) {
            // The reading itself always reports success, because networkManagerIsEnabled() turns
            // every failed query into off. When off is wanted, an unreachable NetworkManager
            // therefore matches.
            on = networkManagerIsEnabled();
            return true;
        })) {
        log()->logError("Unable to enable networking through Network Manager!");
        return SETTING_RESULT_NOT_FIXED;
    }
    return SETTING_RESULT_FIXED;
}

// Three tests must pass in turn: the state can be read, it is neither unknown nor asleep, and the
// networking flag is readable and set.
bool NetworkManagerEnabledSetting::networkManagerIsEnabled() {
    NetworkManagerHelper manager(mRuntime);
    unsigned int state = 0;
    if (!manager.getState(state)) {
        log()->logError("Unable to determine the current state of Network Manager!  Assuming it isn't running!");
        return false;
    }
    log()->logDebug("Current Network Manager enabled value : " + std::to_string(state));
    if (state == kStateUnknown || state == kStateAsleep) {
        log()->logDebug("Network Manager is currently in unknown, or asleep state.");
        return false;
    }
    bool enabled = false;
    if (!manager.getNetworkingEnabled(enabled)) {
        log()->logError("Unable to determine if Network Manager currently has networking enabled or not!");
        return false;
    }
    if (!enabled) {
        log()->logDebug("Network Manager doesn't currently have networking enabled!");
        return false;
    }
    log()->logDebug("Network Manager appears to be functional.");
    return true;
}

// The result covers the request alone, which is why fixSetting() reads the state back before it
// reports success.
bool NetworkManagerEnabledSetting::setNetworkManagerState(bool on) {
    NetworkManagerHelper manager(mRuntime);
    return manager.enable(on);
}

}  // namespace nrv
