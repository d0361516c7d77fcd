/*
 * Ends a listener subscription when its handle is destroyed, overwritten or cancelled; a null
 * listener marks a handle with nothing left to end.
 */
#include "dbus/dbussubscription.h"

#include <utility>

#include "dbus/dbuseventlistener.h"

namespace nrv {

DBusSubscription::DBusSubscription(DBusEventListener* owner, unsigned long subscriptionId)
    : listener(owner), id(subscriptionId)
{
}

DBusSubscription::~DBusSubscription()
{
    cancel();
}

DBusSubscription::DBusSubscription(DBusSubscription&& other) noexcept
    : listener(std::exchange(other.listener, nullptr)), id(std::exchange(other.id, 0))
{
}

DBusSubscription& DBusSubscription::operator=(DBusSubscription&& other) noexcept
{
    if (this != &other) {
        // Overwriting the fields first would leave the old subscription running with no handle to
        // end it.
        cancel();
        listener = std::exchange(other.listener, nullptr);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

bool DBusSubscription::cancel()
{
    if (listener == nullptr) {
        return true;
    }
    // Cleared before the call, so a repeated cancel never reaches the listener.
    DBusEventListener* owner = std::exchange(listener, nullptr);
    return owner->cancelSubscription(std::exchange(id, 0));
}

}  // namespace nrv
