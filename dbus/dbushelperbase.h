// One private connection to the system or the session bus.
#pragma once

#include <dbus/dbus.h>

#include <string>

namespace nrv {

class RuntimeData;
class Variant;

// Holds one private libdbus connection, reports libdbus errors to the log and
// turns the arguments of a received message into one value tree. Base of the
// call builder (DBusHelper) and of the signal listener (DBusEventListener).
//
// libdbus's thread support is switched on before the first connection, so a
// connection may be used by two threads (the listener does so).
class DBusHelperBase {
public:
    explicit DBusHelperBase(RuntimeData* runtimeData);
    virtual ~DBusHelperBase();

    DBusHelperBase(const DBusHelperBase&) = delete;
    DBusHelperBase& operator=(const DBusHelperBase&) = delete;

    // Opens a private connection to the session bus (true) or the system bus.
    // Already on the other bus: that connection is closed first. Already on
    // the requested bus: false.
    virtual bool connect(bool session);
    // Flushes, closes and releases the connection; always true.
    virtual bool disconnect();

    bool connectedToSystemBus();
    bool connectedToSessionBus();
    bool connected();

    // Logs and frees the pending libdbus error, if any.
    void logDBusError(std::string tag, bool asError);

    // The arguments of the held message as a new array tree (one child per
    // argument, in order); the caller owns it.
    bool parseMessageData(Variant** out);

    // The same for any message: what parseMessageData does with the held one.
    static bool parseMessageArguments(DBusMessage* message, RuntimeData* runtimeData, Variant** out);

    // Switches libdbus's own locking on; safe to call any number of times.
    static bool initThreads();

    DBusConnection* getConnection() { return connection; }

protected:
    DBusConnection* connection = nullptr;
    DBusMessage* reply = nullptr;  // owned by DBusHelper; borrowed by the listener
    DBusError error;
    bool onSessionBus = false;
    bool onSystemBus = false;
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
