// Receiver of D-Bus signals delivered by the signal listener.
#pragma once

#include <string>

namespace nrv {

class Variant;

class DBusSignalInterface {
public:
    virtual ~DBusSignalInterface() {}

    // Called on the listener thread with the listener's lock held. args is
    // the array of the signal's arguments; the listener deletes it when this
    // returns, so copy what is needed and never keep the pointer. Must not
    // register or unregister signals itself.
    virtual void eventTriggered(std::string interface, std::string member, Variant* args) = 0;
};

}  // namespace nrv
