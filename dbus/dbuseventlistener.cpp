/*
 * Receives D-Bus signals on one connection and hands them to callback objects from a dedicated
 * thread. Each subscription is a heap record in signalRegistry, guarded by listenerMutex and
 * paired with a match rule on the bus. The thread loops over serviceConnection; libdbus passes
 * each dispatched message to signalFilter, and handleSignal picks the matching records, parses the
 * arguments once and calls the receivers with the mutex held. Other threads may use the same
 * connection for blocking calls, so an eventfd wakes the thread when messages are queued or left
 * to dispatch. Teardown runs in the order thread, records, connection, eventfd.
 */
#include "dbus/dbuseventlistener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "dbus/dbussignalinterface.h"
#include "dbus/variant.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// Upper bound of one wait of the thread, so that a stop request is noticed within about half a
// second even when no wake-up event could be made.
constexpr int kDispatchSliceMs = 500;
// How long the thread stands aside while another thread's blocking call holds the connection.
constexpr long kStandAsideNs = 1000000L;

// The split is needed because nanosleep refuses a nanosecond part above 999999999: 1500000000
// becomes 1 s and 500000000 ns. A signal may end the sleep early, which does no harm because the
// callers run inside a loop.
void pause(long nanoseconds) {
    struct timespec duration = {nanoseconds / 1000000000L, nanoseconds % 1000000000L};
    nanosleep(&duration, nullptr);
}
// handleSignal waits for this look-up with listenerMutex held, so a larger value also lengthens
// the time other threads may wait to subscribe or cancel.
constexpr int kOwnerLookUpTimeoutMs = 2000;

// Takes the code as an argument because the pthread functions return their error instead of
// setting errno.
std::string errnoText(int code) { return std::to_string(code) + "  (" + strerror(code) + ")"; }

// The path was made by strdup and needs free, the record was made by new and needs delete. A
// record without a path is fine, since free ignores null.
void freeRecord(DBusEventListener::__signalData* record) {
    if (record == nullptr) return;
    free(record->objectPath);
    delete record;
}

}  // namespace

DBusEventListener::DBusEventListener(RuntimeData* runtime)
    : DBusHelperBase(runtime), listenerMutex("DBus Event Listener") {
    // Non-blocking, because the write may meet a full counter while libdbus holds its connection
    // lock, and the thread's read must not hang either. Close-on-exec keeps the descriptor out of
    // programs the process starts.
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Only a warning: connect then installs no wake-up hooks and serviceConnection falls back to
    // waiting inside libdbus.
    if (wakeFd < 0) {
        log()->logWarning("Unable to make the wake-up event of the D-Bus listener!  Calls on its connection may "
                          "wait for its dispatch slice.  Error : " + errnoText(errno));
    }
}

// The thread is joined first because it walks the records freed next. The eventfd goes last:
// removing match rules queues messages, which can still call the wake-up hook, and a write to a
// closed descriptor number could reach whatever reused it.
DBusEventListener::~DBusEventListener() {
    if (listenerThread != 0 && !stopListenerThread()) {
        log()->logError("Unable to stop the listener thread!!  The app will probably crash!");
    }
    removeAllSignalListeners();
    disconnect();
    if (wakeFd >= 0) close(wakeFd);
}

// Wake-ups add up in the eventfd counter and merge: three calls before the thread looks leave 3,
// and its single read returns 3 and resets the counter to 0. The method takes no lock, so libdbus
// callbacks can use it.
void DBusEventListener::wakeListenerThread() {
    if (wakeFd < 0) return;
    const uint64_t one = 1;
    // A full counter already means "wake up"; nothing is lost when the write fails.
    ssize_t written = write(wakeFd, &one, sizeof one);
    (void)written;
}

// Must not call libdbus on this connection, because that would need the lock already held. The
// woken thread makes another pass of serviceConnection, which asks for POLLOUT if the message is
// still unsent.
void DBusEventListener::wakeUpMainLoop(void* listener) {
    // Called by libdbus (its connection lock held) when a message was queued for sending.
    if (listener != nullptr) static_cast<DBusEventListener*>(listener)->wakeListenerThread();
}

void DBusEventListener::dispatchStatusChanged(DBusConnection*, DBusDispatchStatus status, void* listener) {
    // Another thread's call read messages for us: they are delivered by the thread, never here.
    if (listener != nullptr && status == DBUS_DISPATCH_DATA_REMAINS) {
        // These messages have already left the socket, so poll would see nothing there and they
        // would wait in libdbus's queue until the slice ended. libdbus also forbids dispatching
        // from inside this function.
        static_cast<DBusEventListener*>(listener)->wakeListenerThread();
    }
}

// Changing to the other bus tears everything down first, so subscriptions don't carry over and
// have to be made again. The next addSubscription finds an empty registry and no thread, and
// starts a new one. A call for the bus already in use skips the teardown.
bool DBusEventListener::connect(bool session) {
    if ((session && connectedToSystemBus()) || (!session && connectedToSessionBus())) {
        log()->logDebug("Cleaning up existing listeners and killing the listener thread...");
        // Also false when no thread was running, as when nothing was ever subscribed; the switch
        // goes on in that case too.
        if (!stopListenerThread()) {
            log()->logError("Unable to stop the existing listener thread!  Will attempt to continue anyway!");
        }
        removeAllSignalListeners();
        if (!disconnect()) {
            log()->logError("Unable to disconnect from the existing D-Bus bus, while changing to another one!");
            return false;
        }
    }
    if (!DBusHelperBase::connect(session)) {
        log()->logError("Unable to connect to the D-Bus bus!");
        return false;
    }
    // The filter sees each message dispatched on the connection. The connection keeps a plain
    // pointer to this object and no free function, so the object has to outlive its use there.
    // Without the filter no signal could be delivered, which is why a failure gives the connection
    // up.
    if (!dbus_connection_add_filter(connection, &DBusEventListener::signalFilter, this, nullptr)) {
        log()->logError("Unable to bind our signal handler to the D-Bus connection!");
        if (!disconnect()) log()->logError("Unable to disconnect from the D-Bus bus!");
        return false;
    }
    log()->logExcessive("Registered our internal signal handler...");
    if (wakeFd >= 0) {
        dbus_connection_set_wakeup_main_function(connection, &DBusEventListener::wakeUpMainLoop, this, nullptr);
        dbus_connection_set_dispatch_status_function(connection, &DBusEventListener::dispatchStatusChanged, this,
                                                     nullptr);
    }
    return true;
}

// For service org.a.B, interface org.a.C, member Changed and path /x the result is
// type='signal',sender='org.a.B',interface='org.a.C',member='Changed',path='/x'. Adding and
// removing share this method because the bus removes only a rule equal to the one it holds.
// Nothing is escaped here, so the parts have to pass ruleArgumentsValid first.
std::string DBusEventListener::buildMatchRule(const std::string& serviceName, const std::string& interface,
                                              const std::string& member, const std::string& path) {
    std::string rule = "type='signal',sender='" + serviceName + "',interface='" + interface + "',member='" +
                       member + "'";
    if (!StringTools::stringIsEmpty(path)) rule += ",path='" + path + "'";
    return rule;
}

namespace {

// Every part of a match rule is checked against D-Bus's grammar: libdbus
// aborts on a malformed name, and a quote would change the rule itself.
bool ruleArgumentsValid(const std::string& serviceName, const std::string& interface, const std::string& member,
                        const std::string& path) {
    // An empty service name fails here as well. The null argument means that only the verdict is
    // wanted, not libdbus's error text.
    if (!dbus_validate_bus_name(serviceName.c_str(), nullptr)) {
        log()->logError("Unable to use the service name for a D-Bus signal match!  It isn't a valid bus name.");
        return false;
    }
    if (!dbus_validate_interface(interface.c_str(), nullptr)) {
        log()->logError("Unable to use the interface name for a D-Bus signal match!  It isn't a valid interface name.");
        return false;
    }
    if (!dbus_validate_member(member.c_str(), nullptr)) {
        log()->logError("Unable to use the signal name for a D-Bus signal match!  It isn't a valid member name.");
        return false;
    }
    // An empty path is allowed: it means signals from any object, and buildMatchRule then leaves
    // the path part out.
    if (!StringTools::stringIsEmpty(path) && !dbus_validate_path(path.c_str(), nullptr)) {
        log()->logError("Unable to use the object path for a D-Bus signal match!  It isn't a valid object path.");
        return false;
    }
    return true;
}

}  // namespace

// Changes only the bus's side; the registry record is the caller's business. The connection is
// tested last, so bad arguments are reported even while disconnected.
bool DBusEventListener::addDBusMatch(std::string serviceName, std::string interface, std::string member,
                                     std::string path) {
    if (StringTools::stringIsEmpty(interface)) {
        log()->logError("No dotted interface name provided to listen to for signals!");
        return false;
    }
    if (StringTools::stringIsEmpty(member)) {
        log()->logError("No signal name was provided to listen for!");
        return false;
    }
    if (!ruleArgumentsValid(serviceName, interface, member, path)) return false;
    if (!StringTools::stringIsEmpty(path)) log()->logDebug("Adding a path portion to the watch string.");
    const std::string rule = buildMatchRule(serviceName, interface, member, path);
    log()->logDebugEncoded("Adding D-Bus signal listener for : " + rule);
    if (connection == nullptr) {
        log()->logError("Unable to add a D-Bus signal match without a connection!");
        return false;
    }
    DBusError matchError;
    dbus_error_init(&matchError);
    // Passing an error object makes this call block until the bus answers. A refusal is thus known
    // here, before addSubscription puts a record in the registry.
    dbus_bus_add_match(connection, rule.c_str(), &matchError);
    if (dbus_error_is_set(&matchError)) {
        // The base's error member belongs to the thread that owns the
        // connection's calls; hand it the error only to log it.
        if (dbus_error_is_set(&error)) dbus_error_free(&error);
        // The target has to be clear before the move, hence the free above. The move also resets
        // matchError, so nothing is left to release here.
        dbus_move_error(&matchError, &error);
        logDBusError("adding D-Bus signal", true);
        return false;
    }
    log()->logDebug("Added signal match..");
    return true;
}

// Needs the same four strings the rule was added with, which is why dropRecord takes them from the
// record instead of from a caller.
bool DBusEventListener::removeDBusMatch(std::string serviceName, std::string interface, std::string member,
                                        std::string path) {
    if (StringTools::stringIsEmpty(interface)) {
        log()->logError("No dotted interface name provided to remove from the signal list!");
        return false;
    }
    if (StringTools::stringIsEmpty(member)) {
        log()->logError("No signal name was provided to remove!");
        return false;
    }
    if (!ruleArgumentsValid(serviceName, interface, member, path)) return false;
    if (!StringTools::stringIsEmpty(path)) log()->logDebug("Adding the path portion to the match string.");
    const std::string rule = buildMatchRule(serviceName, interface, member, path);
    log()->logDebugEncoded("Removing D-Bus signal listener for : " + rule);
    if (connection == nullptr) {
        log()->logError("Unable to remove a D-Bus signal match without a connection!");
        return false;
    }
    DBusError matchError;
    dbus_error_init(&matchError);
    // Waits for the answer as adding does; the bus replies with an error when it holds no equal
    // rule.
    dbus_bus_remove_match(connection, rule.c_str(), &matchError);
    if (dbus_error_is_set(&matchError)) {
        if (dbus_error_is_set(&error)) dbus_error_free(&error);
        dbus_move_error(&matchError, &error);
        logDBusError("removing D-Bus signal", true);
        return false;
    }
    return true;
}

// Returns an empty string for an invalid name, a missing connection, a timeout and a service
// without an owner alike; callers can't tell these apart. It uses an error object of its own and
// touches no registry state, so it can run with listenerMutex held, as in handleSignal, or without
// it, as in addSubscription.
std::string DBusEventListener::lookUpOwner(const std::string& serviceName) {
    if (connection == nullptr || !dbus_validate_bus_name(serviceName.c_str(), nullptr)) return "";
    // A unique name owns itself.
    if (serviceName[0] == ':') return serviceName;
    DBusMessage* call = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS,
                                                     "GetNameOwner");
    if (call == nullptr) return "";
    // The append call takes the address of a char pointer, not the pointer itself, so the text
    // needs a named variable.
    const char* name = serviceName.c_str();
    std::string owner;
    if (dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        DBusError lookUpError;
        dbus_error_init(&lookUpError);
        DBusMessage* answer =
            dbus_connection_send_with_reply_and_block(connection, call, kOwnerLookUpTimeoutMs, &lookUpError);
        const char* unique = nullptr;
        if (answer != nullptr &&
            dbus_message_get_args(answer, &lookUpError, DBUS_TYPE_STRING, &unique, DBUS_TYPE_INVALID) &&
            unique != nullptr) {
            // The text lies inside the answer message, so it is copied before the message is
            // released.
            owner = unique;
        }
        if (answer != nullptr) dbus_message_unref(answer);
        // Set either by the call, which turns an error reply such as "no owner" into a null
        // answer, or by reading the answer when its argument isn't a string. A service that isn't
        // running is an ordinary case, hence the debug level.
        if (dbus_error_is_set(&lookUpError)) {
            log()->logDebug("** D-Bus error (looking up a service owner) ** Error '" +
                            std::string(lookUpError.name != nullptr ? lookUpError.name : "") + "' is : " +
                            std::string(lookUpError.message != nullptr ? lookUpError.message : ""));
            dbus_error_free(&lookUpError);
        }
    }
    dbus_message_unref(call);
    return owner;
}

// Hands out no id, so the caller ends the registration with unregisterFromSignal and the same
// interface, member, path and callback.
bool DBusEventListener::registerForSignal(std::string serviceName, std::string interface, std::string member,
                                          std::string path, DBusSignalInterface* callback) {
    return addSubscription(serviceName, interface, member, path, callback) != 0;
}

// Works in two steps: addSubscription finds or makes the record, then a second hold of the mutex
// counts this holder. The record may disappear in between, so it is searched again by id and an
// empty handle is returned when it's gone. Two equal subscriptions share one record with two
// holders, and its match rule stays until both have been cancelled.
DBusSubscription DBusEventListener::subscribe(std::string serviceName, std::string interface, std::string member,
                                              std::string path, DBusSignalInterface* callback) {
    const unsigned long id = addSubscription(serviceName, interface, member, path, callback);
    if (id == 0 || !listenerMutex.lock()) return DBusSubscription();
    bool held = false;
    for (__signalData* record : signalRegistry) {
        if (record->id == id) {
            ++record->holders;
            held = true;
            break;
        }
    }
    listenerMutex.unlock();
    return held ? DBusSubscription(this, id) : DBusSubscription();
}

// Returns the record's id, with 0 meaning failure; an equal registration yields the id of the
// existing record. The match rule is added before the record is stored, so a stored record always
// began with a rule the bus had accepted.
unsigned long DBusEventListener::addSubscription(const std::string& serviceName, const std::string& interface,
                                                 const std::string& member, const std::string& path,
                                                 DBusSignalInterface* callback) {
    if (!connected()) {
        log()->logError("Not connected to a bus!  Please connect before attempting to register for signals!");
        return 0;
    }
    // An empty registry alone doesn't mean that no thread runs: dropping the last subscription
    // leaves it running. A second thread must not be started then, so the handle is tested too.
    if (signalRegistry.empty() && listenerThread == 0) {
        log()->logDebug("Our event listener isn't running...  Will spin up the thread..");
        if (!startListenerThread()) {
            log()->logError("Unable to start the D-Bus signal listener thread!");
            return 0;
        }
    }
    if (StringTools::stringIsEmpty(interface)) {
        log()->logError("No interface was provided to listen for D-Bus signals on!");
        return 0;
    }
    log()->logDebug("Interface name : " + interface);
    if (StringTools::stringIsEmpty(member)) {
        log()->logError("No signal name was defined to listen for!");
        return 0;
    }
    log()->logDebug("Signal name : " + member);
    if (callback == nullptr) {
        log()->logError("No signal callback object was defined to call when a signal comes in!");
        return 0;
    }
    if (StringTools::stringIsEmpty(serviceName)) {
        log()->logError("No service name was provided to accept D-Bus signals from!");
        return 0;
    }
    unsigned int index = 0;
    if (signalRegistered(interface, member, path, callback, index)) {
        log()->logDebug("Signal is already registered.  Not registering again..");
        unsigned long existing = 0;
        if (listenerMutex.lock()) {
            if (index < signalRegistry.size()) existing = signalRegistry[index]->id;
            listenerMutex.unlock();
        }
        return existing;
    }
    // Resolved before the lock: the answer travels over this connection, and
    // the listener thread must stay free to deliver meanwhile.
    const std::string owner = lookUpOwner(serviceName);
    log()->logDebug("Locking event listener mutex in 'registerForSignal'...");
    if (!listenerMutex.lock()) {
        log()->logError("Unable to lock the mutex while attempting to add a new D-Bus signal handler!");
        return 0;
    }
    // The nothrow form makes the null test below meaningful. Allocating before the match rule is
    // added means that a lack of memory leaves no rule behind on the bus.
    __signalData* record = new (std::nothrow) __signalData();
    if (record == nullptr) {
        log()->logError("Insufficient memory for adding a new D-Bus signal!");
        listenerMutex.unlock();
        return 0;
    }
    if (!addDBusMatch(serviceName, interface, member, path)) {
        log()->logError("Unable to add a D-Bus signal.");
        freeRecord(record);
        log()->logDebug("Unlocking event listener mutex in 'registerForSignal'... (1)");
        if (!listenerMutex.unlock()) {
            log()->logError("Unable to unlock the mutex while adding a new signal listener!  We may deadlock!");
        }
        return 0;
    }
    record->serviceName = serviceName;
    record->interface = interface;
    record->member = member;
    record->callback = callback;
    // A null path stands for "any object" in recordMatches and signalRegistered, and becomes an
    // empty string again when the rule is removed. The copy belongs to the record and is released
    // by freeRecord.
    record->objectPath = StringTools::stringIsEmpty(path) ? nullptr : strdup(path.c_str());
    // May be empty when the service isn't running yet. The first matching signal then differs from
    // it, and handleSignal looks the owner up again.
    record->ownerUniqueName = owner;
    // Numbers only go up, so a handle kept after its record was dropped doesn't hit a newer
    // record.
    record->id = ++lastSubscriptionId;
    const unsigned long id = record->id;
    signalRegistry.push_back(record);
    const std::size_t count = signalRegistry.size();
    log()->logDebug("Unlocking event listener mutex in 'registerForSignal'... (2)");
    if (!listenerMutex.unlock()) {
        log()->logError("Unable to unlock the mutex while adding a new signal listener!  We may deadlock!");
    }
    log()->logDebug("The signal '" + member + "' was added to our list.");
    log()->logDebug("There are now " + std::to_string(count) + " signal handler(s) registered.");
    return id;
}

// A record without a path covers any path asked for, while a record for /a is found only when /a
// is asked for; an empty path finds only a record without one. The index is written only on
// success. It describes the list at that moment and may be out of date once the mutex is released,
// so unregisterFromSignal searches again.
bool DBusEventListener::signalRegistered(std::string interface, std::string member, std::string path,
                                         DBusSignalInterface* callback, unsigned int& index) {
    if (StringTools::stringIsEmpty(interface)) {
        log()->logError("Cannot search registered signals for an empty interface name!");
        return false;
    }
    if (StringTools::stringIsEmpty(member)) {
        log()->logError("Cannot search registered signals for an empty signal name!");
        return false;
    }
    if (callback == nullptr) {
        log()->logError("Cannot search for a NULL signal interface object!");
        return false;
    }
    const bool pathGiven = !StringTools::stringIsEmpty(path);
    // The listener thread drops records cancelled during a delivery.
    if (!listenerMutex.lock()) {
        log()->logError("Unable to lock the mutex while searching the registered signals!");
        return false;
    }
    // Releases the mutex on both ways out below, including the return from inside the loop.
    struct Unlock {
        PlatformMutex& mutex;
        ~Unlock() { mutex.unlock(); }
    } unlock{listenerMutex};
    for (std::size_t position = 0; position < signalRegistry.size(); ++position) {
        const __signalData* record = signalRegistry[position];
        if (record == nullptr) {
            log()->logWarning("Found a NULL signal entry in our registered signal list!  (Index : " +
                              std::to_string(position) + ")");
            continue;
        }
        if (record->interface != interface || record->member != member || record->callback != callback ||
            callback == nullptr) {
            continue;
        }
        if (record->objectPath == nullptr || (pathGiven && path == record->objectPath)) {
            log()->logDebug("Found the desired signal at index " + std::to_string(position) +
                            " in the registered signal list.");
            index = static_cast<unsigned int>(position);
            return true;
        }
    }
    log()->logDebug("The desired signal was NOT found in our current signal list.");
    return false;
}

// Removes the record whatever its holder count is. Handles still open for it find no record when
// they are cancelled, and cancelSubscription counts that as success.
bool DBusEventListener::unregisterFromSignal(std::string interface, std::string member, std::string path,
                                             DBusSignalInterface* callback) {
    if (!connected()) {
        log()->logError("Not connected to a bus!  Please connect before attempting to unregister from signals!");
        return false;
    }
    if (StringTools::stringIsEmpty(interface)) {
        log()->logError("No interface was provided to unregister D-Bus signals from!");
        return false;
    }
    if (StringTools::stringIsEmpty(member)) {
        log()->logError("No signal name was defined to unregister from!");
        return false;
    }
    if (callback == nullptr) {
        log()->logError("No signal callback object was defined to unregister from signals!");
        return false;
    }
    unsigned int index = 0;
    if (!signalRegistered(interface, member, path, callback, index)) {
        log()->logDebug("The D-Bus signal '" + member + "' is not currently registered.");
        return false;
    }
    log()->logDebug("Signal is registered at index " + std::to_string(index) + ".");
    if (!listenerMutex.lock()) {
        log()->logError("Unable to lock the mutex while attempting to remove a registered signal handler!");
        return false;
    }
    log()->logDebug("We currently have " + std::to_string(signalRegistry.size()) + " signal(s) registered.");
    log()->logDebug("Attempting to deregister our signal handler.");
    // The record may have gone between the look-up and the lock.
    std::size_t position = signalRegistry.size();
    // The search is repeated because the earlier index can't be relied on. A position equal to the
    // list's size means that nothing was found.
    for (std::size_t i = 0; i < signalRegistry.size(); ++i) {
        const __signalData* record = signalRegistry[i];
        if (record->interface == interface && record->member == member && record->callback == callback &&
            (record->objectPath == nullptr || path == record->objectPath)) {
            position = i;
            break;
        }
    }
    // False therefore covers two outcomes: there was no such record, or it was dropped although
    // the bus refused to remove its rule.
    if (position == signalRegistry.size() || !dropRecord(position)) {
        log()->logError("Unable to remove the signal request from D-Bus!");
        if (!listenerMutex.unlock()) {
            log()->logError(
                "Unable to unlock the mutex while attempting to remove a registered signal handler!  We may deadlock!");
        }
        return false;
    }

    const std::size_t count = signalRegistry.size();
    if (!listenerMutex.unlock()) {
        log()->logError(
            "Unable to unlock the mutex while attempting to remove a registered signal handler!  We may deadlock!  (2)");
    }
    log()->logDebug("The signal '" + member + "' was removed from our list.");
    log()->logDebug("There are now " + std::to_string(count) + " signal handler(s) registered.");
    return true;
}

// The caller holds listenerMutex and passes an index within the list. The record is freed and
// later entries move down by one, so pointers to it and indexes behind it are stale afterwards.
// Without a connection there is no rule to remove, which counts as success.
bool DBusEventListener::dropRecord(std::size_t index) {
    __signalData* record = signalRegistry[index];
    // The rule is removed exactly as it was added: from the record. The record
    // goes even when the bus refuses: its receiver may be about to be deleted.
    const bool removed = connection == nullptr ||
                         removeDBusMatch(record->serviceName, record->interface, record->member,
                                         record->objectPath != nullptr ? record->objectPath : "");
    signalRegistry.erase(signalRegistry.begin() + static_cast<std::ptrdiff_t>(index));
    freeRecord(record);
    return removed;
}

namespace {
// The listener whose callbacks the current thread is running, if any: such a
// thread already holds that listener's mutex.
thread_local const DBusEventListener* tDelivering = nullptr;
}  // namespace

// Gives back one holder and drops the record with the last one: from two holders the first call
// leaves one and the rule in place, the second reaches zero and removes both. An id of 0 is an
// empty handle, and an id no longer in the list succeeds as well.
bool DBusEventListener::cancelSubscription(unsigned long id) {
    if (id == 0) return true;
    // Compared with this object and not just with null: a callback run by one listener may cancel
    // at another, whose mutex this thread doesn't hold, and then takes the ordinary route below.
    // Erasing here would free a record that handleSignal may still visit in its receiver list.
    if (tDelivering == this) {
        // Inside a callback: the delivery loop skips a record without a
        // callback and drops it when the delivery is over.
        for (__signalData* record : signalRegistry) {
            if (record->id == id && record->holders > 0 && --record->holders == 0) record->callback = nullptr;
        }
        return true;
    }
    if (!listenerMutex.lock()) {
        log()->logError("Unable to lock the mutex while attempting to cancel a D-Bus signal subscription!");
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < signalRegistry.size(); ++i) {
        __signalData* record = signalRegistry[i];
        if (record->id != id) continue;
        if (record->holders > 0) --record->holders;
        if (record->holders == 0) {
            ok = dropRecord(i);
            if (!ok) log()->logError("Unable to remove the signal request from D-Bus!");
        }
        // Ids are unique, so the search can end. After a drop the same index would already refer
        // to the next record.
        break;
    }
    const std::size_t count = signalRegistry.size();
    listenerMutex.unlock();
    log()->logDebug("There are now " + std::to_string(count) + " signal handler(s) registered.");
    return ok;
}

// A refused removal is only logged and the record is freed all the same, so no callback stays
// reachable. Both callers stop the thread first. Handles still open find no record later.
void DBusEventListener::removeAllSignalListeners() {
    if (!listenerMutex.lock()) {
        log()->logError("Unable to lock the mutex while removing all signal listeners!");
        return;
    }
    for (__signalData* record : signalRegistry) {
        if (record == nullptr) continue;
        if (connection != nullptr &&
            !removeDBusMatch(record->serviceName, record->interface, record->member,
                             record->objectPath != nullptr ? record->objectPath : "")) {
            log()->logError("Failed to remove the signal listener for signal '" + record->member + "'.");
        }
        freeRecord(record);
    }
    // The pointers are cleared in one step after the walk instead of being erased during it. They
    // dangle only while the mutex is held.
    signalRegistry.clear();
    if (!listenerMutex.unlock()) {
        log()->logError("Unable to unlock the mutex while unregistering all signal listeners!  We may deadlock!");
    }
}

unsigned int DBusEventListener::registeredSignalCount() {
    if (!listenerMutex.lock()) return static_cast<unsigned int>(signalRegistry.size());
    unsigned int count = static_cast<unsigned int>(signalRegistry.size());
    listenerMutex.unlock();
    return count;
}

bool DBusEventListener::startListenerThread() {
    if (listenerThread != 0) {
        log()->logDebug("Our listener thread is already running.  Won't start a new one!");
        return false;
    }
    if (listenerMutex.lock()) {
        // A flag left over from an earlier stop would end the new thread after its first pass.
        stopRequested = false;
        listenerMutex.unlock();
    }
    pthread_t thread = 0;
    int result = pthread_create(&thread, nullptr, &DBusEventListener::staticThreadRunner, this);
    if (result != 0) {
        log()->logError("Unable to start our D-Bus listener worker thread!  Error : " + errnoText(result));
        return false;
    }
    // Zero in this field means that no thread exists, so it is set only after a successful start.
    listenerThread = thread;
    log()->logDebug("Our listener thread was started.");
    return true;
}

// Sets the flag, wakes the thread and waits for it to end. The mutex is released before the join,
// because the thread needs it to read the flag and the join would otherwise never return. It can't
// be used from a callback, since a thread can't join itself.
bool DBusEventListener::stopListenerThread() {
    if (listenerThread == 0) {
        log()->logError("Attempted to stop the D-Bus signal listener thread when no thread was running!");
        return false;
    }
    if (!listenerMutex.lock()) {
        log()->logError("Unable to lock the mutex needed to kill the listener thread!  We may crash!");
        stopRequested = true;
    } else {
        stopRequested = true;
        if (!listenerMutex.unlock()) {
            log()->logError("Unable to unlock the mutex needed to kill the listener thread!  We may lock up!");
        }
    }
    // Ends the thread's poll at once, so the join needn't wait for the rest of the 500 ms slice.
    wakeListenerThread();
    int result = pthread_join(listenerThread, nullptr);
    if (result != 0) {
        log()->logError(
            "Unable to terminate our D-Bus event listener thread!  The program will probably hang or crash!  Error : " +
            errnoText(result));
        return false;
    }
    log()->logDebug("D-Bus notification thread terminated successfully.");
    // Cleared only after a successful join, which lets startListenerThread make a new thread.
    listenerThread = 0;
    return true;
}

void* DBusEventListener::staticThreadRunner(void* listener) {
    if (listener != nullptr) static_cast<DBusEventListener*>(listener)->innerThreadRunner();
    return nullptr;
}

// Each pass tests the connection, services it once and then reads the stop flag. The mutex is held
// only for the two tests and not during the wait, so other threads can subscribe and cancel
// meanwhile. The flag is read after the servicing, so messages already queued get one more
// dispatch before the thread ends.
int DBusEventListener::innerThreadRunner() {
    log()->logDebug("Started object-level thread loop...");
    logToConsole("listener thread started");
    // The connection is kept referenced for the thread's whole life: it is
    // closed only after the join, but a reference of our own makes the
    // dispatch below independent of that ordering.
    DBusConnection* own = nullptr;
    if (listenerMutex.lock()) {
        own = connection != nullptr ? dbus_connection_ref(connection) : nullptr;
        listenerMutex.unlock();
    }
    if (own == nullptr) {
        log()->logError(
            "Our D-Bus connection object is NULL while attempting to run an event listener!  Terminating thread!");
        return 0;
    }
    int socket = -1;
    // Waiting outside libdbus needs both the eventfd and the connection's socket. When either is
    // missing, -1 selects the fallback in serviceConnection.
    if (wakeFd < 0 || !dbus_connection_get_unix_fd(own, &socket)) socket = -1;
    for (;;) {
        if (!listenerMutex.lock()) {
            log()->logError("Unable to lock the mutex before checking if we need to shut down!  We may crash.");
        }
        const bool gone = connection == nullptr;
        if (!listenerMutex.unlock()) {
            log()->logError("Unable to unlock the mutex after checking if we need to shut down!  We may crash or deadlock!");
        }
        if (gone) {
            log()->logDebug("The D-Bus connection is no longer valid.  Terminating the event listener thread..");
            break;
        }
        logToConsole("dispatching");
        serviceConnection(own, socket);
        bool stop = false;
        if (!listenerMutex.lock()) {
            log()->logError("Unable to lock the mutex before checking if we need to shut down!  We may crash.");
            stop = stopRequested;
        } else {
            stop = stopRequested;
            if (!listenerMutex.unlock()) {
                log()->logError(
                    "Unable to unlock the mutex after checking if we need to shut down!  We may crash or deadlock!");
            }
        }
        if (stop) {
            log()->logDebug("Terminating object-level thread loop...");
            break;
        }
    }
    // Gives back the reference taken at the start of the thread.
    dbus_connection_unref(own);
    return 0;
}

// Makes one pass: dispatch what is queued, wait, then move data between socket and queue. An
// arriving signal takes two passes: the first sees POLLIN and reads it into the queue, the next
// dispatches it to signalFilter.
void DBusEventListener::serviceConnection(DBusConnection* own, int socket) {
    if (socket < 0) {
        if (!dbus_connection_read_write_dispatch(own, kDispatchSliceMs)) {
            // The bus went away: nothing more will arrive on this connection,
            // but the loop still waits for the stop request.
            pause(kDispatchSliceMs * 1000000L);
        }
        return;
    }
    // Messages another thread's blocking call read for this connection come first.
    while (dbus_connection_get_dispatch_status(own) == DBUS_DISPATCH_DATA_REMAINS) dbus_connection_dispatch(own);
    // The wait is outside libdbus, so that a call on this connection from another thread can
    // write and read at once instead of waiting for the slice to end.
    const short events = static_cast<short>(POLLIN | (dbus_connection_has_messages_to_send(own) ? POLLOUT : 0));
    // POLLOUT is asked for only while messages are queued. An idle socket is nearly always
    // writable, so asking for it each time would make poll return at once and keep the thread
    // busy.
    struct pollfd waits[2] = {{socket, events, 0}, {wakeFd, POLLIN, 0}};
    const int ready = poll(waits, 2, kDispatchSliceMs);
    // Zero is a timeout, and a negative result may be just an interrupting signal. Either way the
    // runner checks the stop flag and comes back.
    if (ready <= 0) return;
    // One read resets the counter. Left unread, the eventfd would stay readable and end each later
    // poll immediately.
    if ((waits[1].revents & POLLIN) != 0) {
        uint64_t count = 0;
        ssize_t drained = read(wakeFd, &count, sizeof count);
        (void)drained;
    }
    // Only the wake-up event fired, so the runner gets to check the stop flag and the next pass
    // looks at the queues. The test is for any event rather than POLLIN alone, so a hang-up still
    // reaches the read below, which notices the disconnection.
    if (waits[0].revents == 0) return;
    // The timeout is 0 because poll has already done the waiting; only what is ready now is read
    // or written.
    if (!dbus_connection_read_write(own, 0)) {
        // Disconnected: the bus's last message has been delivered.
        pause(kDispatchSliceMs * 1000000L);
        return;
    }
    // Nothing came of it when another thread's blocking call holds the connection and reads or
    // writes itself: stand aside instead of spinning on the socket.
    if (dbus_connection_get_dispatch_status(own) == DBUS_DISPATCH_COMPLETE &&
        ((waits[0].revents & POLLIN) != 0 || dbus_connection_has_messages_to_send(own))) {
        pause(kStandAsideNs);
    }
}

// Compares interface, member and, if the record has one, the object path. The sender is left to
// handleSignal, since checking it may need a question to the bus. A null callback marks a record
// cancelled during a delivery.
bool DBusEventListener::recordMatches(const __signalData* record, DBusMessage* message) {
    if (record == nullptr || record->callback == nullptr) return false;
    if (!dbus_message_is_signal(message, record->interface.c_str(), record->member.c_str())) return false;
    if (record->objectPath != nullptr) {
        const char* messagePath = dbus_message_get_path(message);
        if (messagePath == nullptr || strcmp(messagePath, record->objectPath) != 0) return false;
    }
    return true;
}

// Holds listenerMutex from the selection to the final clean-up, so no other thread can free a
// record that the receiver list points to. A slow callback therefore delays other threads that
// subscribe or cancel. Results of "not yet handled" let libdbus offer the message to other
// handlers.
DBusHandlerResult DBusEventListener::handleSignal(DBusMessage* message) {
    if (message == nullptr) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    if (!listenerMutex.lock()) {
        log()->logWarning("Failed to lock the D-Bus event handler mutex!  Will discard the current event!");
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    logToConsole("signal arrived");
    // The bus fills in the sender's unique name, such as :1.42, never the service name asked for.
    // That is why it is compared with the record's ownerUniqueName.
    const char* senderText = dbus_message_get_sender(message);
    const std::string sender = senderText != nullptr ? senderText : "";
    std::vector<__signalData*> receivers;
    for (__signalData* record : signalRegistry) {
        if (!recordMatches(record, message)) continue;
        // Only the current owner of the subscribed service is believed; any
        // other local process could emit a look-alike signal.
        if (sender.empty() || sender != record->ownerUniqueName) {
            // The service may have restarted under a new unique name.
            std::string owner = lookUpOwner(record->serviceName);
            // A failed look-up keeps the last known owner. With :1.10 stored and a signal from
            // :1.25, a look-up that yields :1.25 updates the record and the second comparison
            // passes; one that yields :1.10 leaves them different and the signal is ignored.
            if (!owner.empty()) record->ownerUniqueName = owner;
            if (sender.empty() || sender != record->ownerUniqueName) {
                log()->logDebug("Ignoring the D-Bus signal '" + record->member +
                                "', because it didn't come from the service we subscribed to.");
                continue;
            }
        }
        // Receivers are collected first, so the arguments are parsed once, and only when somebody
        // wants them.
        receivers.push_back(record);
    }
    if (receivers.empty()) {
        log()->logDebug("No handler found for D-Bus signal.  Discarding.");
        if (!listenerMutex.unlock()) log()->logError("Failed to unlock the D-Bus event handler mutex!  We may deadlock! (3)");
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    log()->logDebug("Found a signal handler for inbound signal!");
    Variant* rawArguments = nullptr;
    bool parsed = false;
    if (dbus_message_get_signature(message) != nullptr && dbus_message_get_signature(message)[0] == '\0') {
        // A signal without arguments is delivered as an empty array.
        rawArguments = new Variant();
        rawArguments->setEmptyArray();
        parsed = true;
    } else {
        // The message is lent to parseMessageData through the base's reply member. The member is
        // cleared right after, because this method takes no reference and the message may be gone
        // once the filter returns.
        reply = message;
        parsed = parseMessageData(&rawArguments);
        reply = nullptr;
    }
    if (!parsed) {
        log()->logError("Failed to parse the data from the D-Bus signal!");
        if (!listenerMutex.unlock()) log()->logError("Failed to unlock the D-Bus event handler mutex!  We may deadlock!");
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    // All receivers share this one object, which is deleted after the loop. The pointer a callback
    // gets is borrowed and valid only during the call.
    std::unique_ptr<Variant> arguments(rawArguments);
    // Tells cancelSubscription, when a callback below calls it, to mark records instead of locking
    // and erasing.
    tDelivering = this;
    for (__signalData* record : receivers) {
        // A callback may have cancelled a later receiver's subscription.
        if (record->callback != nullptr) {
            record->callback->eventTriggered(record->interface, record->member, arguments.get());
        }
    }
    tDelivering = nullptr;
    arguments.reset();
    // Runs backwards so that an erase moves only entries already visited: with entries 1 and 2 of
    // 0 to 2 cancelled, it drops 2, then 1, and still tests 0. The comparison comes before the
    // decrement takes effect, so an empty list ends the loop at once despite the unsigned index.
    for (std::size_t i = signalRegistry.size(); i-- > 0;) {
        if (signalRegistry[i]->callback == nullptr) dropRecord(i);
    }
    if (!listenerMutex.unlock()) log()->logError("Failed to unlock the D-Bus event handler mutex!  We may deadlock! (2)");
    // Reported as handled even if each receiver was cancelled meanwhile; libdbus then passes the
    // message to no further handler.
    return DBUS_HANDLER_RESULT_HANDLED;
}

// Static because libdbus takes a plain function; the listener argument is the object that connect
// registered with the filter.
DBusHandlerResult DBusEventListener::signalFilter(DBusConnection*, DBusMessage* message, void* listener) {
    if (message == nullptr || listener == nullptr) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    return static_cast<DBusEventListener*>(listener)->handleSignal(message);
}

// Discards its text, so the calls in the thread loop and in handleSignal produce no output.
void DBusEventListener::logToConsole(std::string) {}

}  // namespace nrv
