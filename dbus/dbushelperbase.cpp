/*
 * Holds one private libdbus connection, to either the session or the system bus, and turns a
 * message's arguments into a Variant array. The connection pointer and the two bus flags change
 * together: connect sets exactly one flag on success, and disconnect clears both along with the
 * pointer. One shared error object carries the failure of a libdbus call to logDBusError, which
 * logs it and empties it for the next call. Parsing needs no connection, only a message that has
 * already arrived.
 */
#include "dbus/dbushelperbase.h"

#include <memory>

#include "dbus/dbusresultparser.h"
#include "dbus/variant.h"
#include "util/logger.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

}  // namespace

// The error must be initialised before anything asks whether it is set, since that test reads its
// fields.
DBusHelperBase::DBusHelperBase(RuntimeData* runtime) : runtimeData(runtime) { dbus_error_init(&error); }

DBusHelperBase::~DBusHelperBase() {
    // The virtual call would not reach a derived override here; the base's
    // own disconnect is what the destructor means.
    DBusHelperBase::disconnect();
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
}

bool DBusHelperBase::initThreads() {
    // libdbus keeps its own flag: later calls return at once.
    return dbus_threads_init_default() != FALSE;
}

// Asking for the bus already in use returns false and keeps that connection. Asking for the other
// one switches: with the system bus open, connect(true) passes both checks below, disconnects and
// opens the session bus. If that then fails, the helper is left with no connection, as the old one
// is not restored.
bool DBusHelperBase::connect(bool session) {
    if (connected()) {
        log()->logDebug("Already connected to a D-Bus bus.. Checking if it is the one we were asked to connect to..");
        if (session && onSessionBus) {
            log()->logError("Already connected to the session bus.  Won't connect again.");
            return false;
        }
        if (!session && onSystemBus) {
            log()->logError("Already connected to the system bus.  Won't connect again.");
            return false;
        }
        log()->logDebug(session ? "Connected to the system bus, but we want to be connected to the session bus..  "
                                  "Disconnecting from the system bus.."
                                : "Connected to the session bus, but we want to be connected to the system bus..  "
                                  "Disconnecting from the session bus..");
        disconnect();
    }
    initThreads();
    // libdbus expects an unset error on entry, and initialising over a set one would leak its name
    // and message.
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    dbus_error_init(&error);
    log()->logExcessive(session ? "Connecting to D-Bus session bus.." : "Connecting to D-Bus system bus..");
    connection = dbus_bus_get_private(session ? DBUS_BUS_SESSION : DBUS_BUS_SYSTEM, &error);
    if (connection != nullptr && !dbus_error_is_set(&error)) {
        // libdbus would end the whole process when the bus goes away; a lost
        // bus is an error of the current call, not the end of the program.
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
        log()->logExcessive("Connected to D-Bus!");
        onSessionBus = session;
        onSystemBus = !session;
        return true;
    }
    if (connection != nullptr) {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        connection = nullptr;
    }
    log()->logError("Unable to establish a connection to D-Bus!");
    logDBusError("connect", true);
    return false;
}

bool DBusHelperBase::disconnect() {
    if (connection != nullptr) {
        log()->logExcessive("Disconnecting from D-Bus..");
        // The order matters: flush blocks until queued messages are written out, and a private
        // connection must be closed by its owner before the last reference is dropped.
        dbus_connection_flush(connection);
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        connection = nullptr;
    } else {
        log()->logExcessive("No D-Bus connection to disconnect from.");
    }
    onSessionBus = false;
    onSystemBus = false;
    return true;
}

bool DBusHelperBase::connectedToSystemBus() {
    // Without a connection the flags mean nothing, so they are reset here before a stale one could
    // be reported.
    if (connection == nullptr) {
        onSessionBus = false;
        onSystemBus = false;
        return false;
    }
    return onSystemBus;
}

bool DBusHelperBase::connectedToSessionBus() {
    if (connection == nullptr) {
        onSessionBus = false;
        onSystemBus = false;
        return false;
    }
    return onSessionBus;
}

bool DBusHelperBase::connected() { return connectedToSystemBus() || connectedToSessionBus(); }

// Reports an error once: the final free also resets it, so a second call logs nothing until
// another libdbus call fails.
void DBusHelperBase::logDBusError(std::string tag, bool asError) {
    if (!dbus_error_is_set(&error)) return;
    std::string name = error.name != nullptr ? error.name : "";
    std::string message = error.message != nullptr ? error.message : "";
    if (asError) {
        log()->logError("(" + tag + ") Error : '" + name + "' is : " + message);
    } else {
        log()->logDebug("** D-Bus error (" + tag + ") ** Error '" + name + "' is : " + message);
    }
    dbus_error_free(&error);
}

bool DBusHelperBase::parseMessageData(Variant** out) {
    if (out == nullptr) {
        log()->logError("No valid variant was provided to return data to while attempting to parse a result!");
        return false;
    }
    return parseMessageArguments(reply, runtimeData, out);
}

// Works only on its parameters, so it can parse messages other than the stored reply. *out is
// written only on success; every failure leaves it as it was.
bool DBusHelperBase::parseMessageArguments(DBusMessage* message, RuntimeData* runtime, Variant** out) {
    if (out == nullptr) {
        log()->logError("No valid variant was provided to return data to while attempting to parse a result!");
        return false;
    }
    if (message == nullptr) {
        log()->logError("The result to parse was NULL!");
        return false;
    }
    DBusMessageIter iter;
    // libdbus returns FALSE here for a message without arguments, so an empty message takes this
    // failure path too.
    if (!dbus_message_iter_init(message, &iter)) {
        log()->logError("Unable to initialize the iterator needed to parse the D-Bus result data!");
        return false;
    }
    // Owns the array until the end, so an argument that fails to parse discards the partial
    // result.
    std::unique_ptr<Variant> arguments(new Variant());
    arguments->setEmptyArray();
    DBusResultParser parser(runtime);
    // The successful init guarantees a first argument, so the test can come last. A message
    // holding a string and a uint32 runs the body twice and gives two entries in message order.
    do {
        Variant* argument = parser.parse(&iter);
        if (argument == nullptr) {
            log()->logError("Error parsing a D-Bus result entry!");
            return false;
        }
        arguments->addToArray(argument);
    } while (dbus_message_iter_next(&iter));
    log()->logExcessive("Finished iterating all D-Bus result values!");
    *out = arguments.release();
    return true;
}

}  // namespace nrv
