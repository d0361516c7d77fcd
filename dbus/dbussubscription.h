// An owned subscription to a D-Bus signal of the process's listener.
#pragma once

namespace nrv {

class DBusEventListener;

// Whoever holds the handle receives the signal; destroying or cancelling it
// ends the subscription and returns only when no delivery to it is in
// progress on the listener thread, so that the receiver can be deleted right
// after. Move-only. A handle must not outlive its listener: owners are
// destroyed before the listener they subscribed to.
class DBusSubscription {
public:
    DBusSubscription() = default;
    DBusSubscription(DBusEventListener* listener, unsigned long id);
    ~DBusSubscription();

    DBusSubscription(DBusSubscription&& other) noexcept;
    DBusSubscription& operator=(DBusSubscription&& other) noexcept;
    DBusSubscription(const DBusSubscription&) = delete;
    DBusSubscription& operator=(const DBusSubscription&) = delete;

    bool active() const { return listener != nullptr; }
    // False when the listener could not remove the match from the bus; the
    // receiver gets no further signal either way.
    bool cancel();

private:
    DBusEventListener* listener = nullptr;
    unsigned long id = 0;
};

}  // namespace nrv
