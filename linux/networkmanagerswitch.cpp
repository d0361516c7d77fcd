/*
 * Turns a setting's required value into on or off and polls a state until it matches.
 */
#include "linux/networkmanagerswitch.h"

#include <chrono>
#include <cstdlib>

#include "config/settingelement.h"
#include "util/sleeper.h"
#include "util/stoprequest.h"

namespace nrv {
namespace NetworkManagerSwitch {

bool demandsOn(const SettingElement* setting) {
    if (setting == nullptr) return false;
    return std::strtol(setting->mRequiredValue.c_str(), nullptr, 10) == 1;
}

bool readsBackAs(bool wanted, const std::function<bool(bool&)>& read, int reads) {
    for (int attempt = 0; attempt < reads; ++attempt) {
        if (attempt > 0) Sleeper::get()->sleep(std::chrono::seconds(1));
        if (StopRequest::raised()) return false;
        // Starts as the opposite of wanted, so a read that succeeds without storing a state can't
        // pass for a match.
        bool now = !wanted;
        if (read(now) && now == wanted) return true;
    }
    return false;
}

}  // namespace NetworkManagerSwitch
}  // namespace nrv
