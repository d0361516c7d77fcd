// The one D-Bus signal listener of the process: own connection, own thread.
#pragma once

#include <dbus/dbus.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "dbus/dbushelperbase.h"
#include "dbus/dbussubscription.h"
#include "util/platformmutex.h"

namespace nrv {

class DBusSignalInterface;
class RuntimeData;

// Subscriptions name the service they trust: the match rule carries its bus
// name as sender, and on delivery the sender's unique name must be the
// current owner of that name and the object path the subscribed one. A
// signal of the same interface and member from any other process is dropped.
//
// The thread is started by the first registration and dispatches the
// connection in 500 ms slices; callbacks run on it with listenerMutex held.
// It waits on the connection's socket itself rather than inside libdbus, and
// is woken whenever another thread queues a message on the connection or
// reads messages for it: a blocking call on the connection (adding a match
// rule, a name look-up) never waits for the end of a slice.
// It is stopped (flag and wake, then join) before the connection is closed.
class DBusEventListener : public DBusHelperBase {
public:
    struct __signalData {
        std::string serviceName;
        std::string interface;
        std::string member;
        char* objectPath = nullptr;  // null when subscribed without a path
        DBusSignalInterface* callback = nullptr;  // not owned
        std::string ownerUniqueName;  // last known owner of serviceName
        unsigned long id = 0;         // what a DBusSubscription names it by
        unsigned int holders = 0;     // DBusSubscription handles holding it
    };

    explicit DBusEventListener(RuntimeData* runtimeData);
    ~DBusEventListener() override;

    bool connect(bool session) override;

    // serviceName is the well-known bus name of the emitting service, for
    // example "org.freedesktop.NetworkManager"; an empty path subscribes to
    // every object of that service.
    bool registerForSignal(std::string serviceName, std::string interface, std::string member,
                           std::string path, DBusSignalInterface* callback);
    bool unregisterFromSignal(std::string interface, std::string member, std::string path,
                              DBusSignalInterface* callback);
    // registerForSignal as an owned handle (inactive when it failed). Handles
    // of the same interface, member, path and callback share one record,
    // which goes with the last of them.
    DBusSubscription subscribe(std::string serviceName, std::string interface, std::string member,
                               std::string path, DBusSignalInterface* callback);
    // What a handle calls: waits for a delivery in progress (the delivery
    // holds listenerMutex), then drops the record. Called from a callback on
    // the listener thread, the record gets no further signal and goes once
    // that delivery is over. True when the record is already gone.
    bool cancelSubscription(unsigned long id);
    bool signalRegistered(std::string interface, std::string member, std::string path,
                          DBusSignalInterface* callback, unsigned int& index);
    void removeAllSignalListeners();
    unsigned int registeredSignalCount();

    bool addDBusMatch(std::string serviceName, std::string interface, std::string member,
                      std::string path);
    bool removeDBusMatch(std::string serviceName, std::string interface, std::string member,
                         std::string path);

    bool startListenerThread();
    bool stopListenerThread();
    bool listenerThreadRunning() const { return listenerThread != 0; }

    DBusHandlerResult handleSignal(DBusMessage* message);
    static DBusHandlerResult signalFilter(DBusConnection* connection, DBusMessage* message,
                                          void* listener);
    static void* staticThreadRunner(void* listener);
    int innerThreadRunner();

    void logToConsole(std::string text);

    // The match rule of one subscription, as added to the bus.
    static std::string buildMatchRule(const std::string& serviceName, const std::string& interface,
                                      const std::string& member, const std::string& path);

private:
    // Unique name owning serviceName now; empty when it has none.
    std::string lookUpOwner(const std::string& serviceName);
    bool recordMatches(const __signalData* record, DBusMessage* message);
    // The record's id, 0 on failure.
    unsigned long addSubscription(const std::string& serviceName, const std::string& interface,
                                  const std::string& member, const std::string& path,
                                  DBusSignalInterface* callback);
    // With listenerMutex held: removes the match and frees the record.
    bool dropRecord(std::size_t index);

    // Raises the wake so that the thread leaves its wait at once.
    void wakeListenerThread();
    static void wakeUpMainLoop(void* listener);
    static void dispatchStatusChanged(DBusConnection* connection, DBusDispatchStatus status, void* listener);
    // One slice of the thread's loop: delivers what was read, waits on the socket (or, without
    // one, inside libdbus) up to a slice and reads what came.
    void serviceConnection(DBusConnection* own, int socket);

    bool stopRequested = false;
    int wakeFd = -1;  // eventfd; -1 when none could be made (the thread then waits in libdbus)
    pthread_t listenerThread = 0;
    PlatformMutex listenerMutex;
    std::vector<__signalData*> signalRegistry;
    unsigned long lastSubscriptionId = 0;
};

}  // namespace nrv
