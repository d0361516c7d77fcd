// What the NetworkManager setting handlers share: the state a setting demands and the read-back
// that tells whether a write took effect.
#pragma once

#include <functional>

namespace nrv {

class SettingElement;

namespace NetworkManagerSwitch {

// The required value read as a base-10 number: 1 demands on, anything else off.
bool demandsOn(const SettingElement* setting);

// Reads until the state equals wanted, pausing a second between reads, at most `reads` times.
// NetworkManager applies some writes after answering them.
bool readsBackAs(bool wanted, const std::function<bool(bool&)>& read, int reads = 10);

}  // namespace NetworkManagerSwitch
}  // namespace nrv
