// A D-Bus peer inside the test process: its own connection and thread on the
// session bus, answering (or deliberately not answering) method calls.
#pragma once

#include <dbus/dbus.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace nrvtest {

// Two threads share this object: the worker dispatches incoming calls into filter(), while the
// test thread reads the counts and sends signals. The filter and the worker both hold the object's
// address, so it has to outlive them, and the destructor ends the worker first.
class TestPeer {
public:
    static constexpr const char* kName = "org.vantrel.TestPeer";
    static constexpr const char* kPath = "/org/vantrel/TestPeer";
    static constexpr const char* kInterface = "org.vantrel.TestPeer";

    // Methods (any interface): Echo returns its arguments; Nothing returns
    // no arguments; Fail returns an error; Path returns an object path;
    // EmptyList returns an empty "as"; Strings returns "as" {"a","b"};
    // Bool returns true; Count returns uint32 42. Every other method is never
    // answered. Every call is counted by member.
    explicit TestPeer(DBusBusType bus = DBUS_BUS_SESSION) {
        // Both threads use libdbus on one connection, so its locking is set up before that
        // connection exists.
        dbus_threads_init_default();
        // A private connection keeps the peer apart from the shared one dbus_bus_get would hand
        // out in this process. Its owner must close it, which the destructor does.
        connection = dbus_bus_get_private(bus, nullptr);
        if (connection == nullptr) return;
        // Bus connections end the process on disconnect by default, which would take the whole
        // test run down with the bus.
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
        // With DO_NOT_QUEUE a name that is already taken is refused at once. The connection stays
        // open then, but no worker runs and ok() stays false.
        if (dbus_bus_request_name(connection, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            return;
        }
        dbus_connection_add_filter(connection, &TestPeer::filter, this, nullptr);
        ready = true;
        // Started last, once the filter is in place. The 50 ms limit on each wait bounds how long
        // an idle worker takes to notice stop.
        worker = std::thread([this] {
            while (!stop) dbus_connection_read_write_dispatch(connection, 50);
        });
    }
    ~TestPeer() {
        stop = true;
        // Joined before the connection is closed, so filter() cannot run on a closed connection or
        // a dying object. After an early return from the constructor there is no thread to join.
        if (worker.joinable()) worker.join();
        if (connection != nullptr) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }
    bool ok() const { return ready; }
    std::string uniqueName() const { return connection ? dbus_bus_get_unique_name(connection) : ""; }

    int calls(const std::string& member) {
        std::lock_guard<std::mutex> lock(mutex);
        // A member not called so far is inserted with 0, so this lookup writes to the map and
        // needs the lock too.
        return counts[member];
    }

    // Emits interface.member on path with one uint32 argument, from this peer.
    void emit(const char* path, const char* interface, const char* member, dbus_uint32_t value) {
        DBusMessage* signal = dbus_message_new_signal(path, interface, member);
        dbus_message_append_args(signal, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
        // Sending only queues the signal, and the queue holds its own reference, hence the unref
        // below. Call flush() when the signal must be written out before the test goes on.
        dbus_connection_send(connection, signal, nullptr);
        dbus_message_unref(signal);
    }
    void flush() { dbus_connection_flush(connection); }

private:
    // Copies the remaining arguments one by one and calls itself for containers. An array is
    // opened with its element type, so "as" passes "s"; a variant is opened with the type of its
    // content; structs and dictionary entries must pass null. An empty array keeps its type
    // because the signature comes from the message, not from an element.
    static void copyArguments(DBusMessageIter* from, DBusMessageIter* to) {
        for (int type; (type = dbus_message_iter_get_arg_type(from)) != DBUS_TYPE_INVALID;
             dbus_message_iter_next(from)) {
            if (dbus_type_is_basic(type)) {
                DBusBasicValue value;
                dbus_message_iter_get_basic(from, &value);
                dbus_message_iter_append_basic(to, type, &value);
                continue;
            }
            DBusMessageIter inFrom, inTo;
            dbus_message_iter_recurse(from, &inFrom);
            char* signature = nullptr;
            if (type == DBUS_TYPE_ARRAY) {
                char* whole = dbus_message_iter_get_signature(from);
                signature = strdup(whole + 1);
                dbus_free(whole);
            } else if (type == DBUS_TYPE_VARIANT) {
                char* inner = dbus_message_iter_get_signature(&inFrom);
                signature = strdup(inner);
                dbus_free(inner);
            }
            dbus_message_iter_open_container(to, type, signature, &inTo);
            free(signature);
            copyArguments(&inFrom, &inTo);
            dbus_message_iter_close_container(to, &inTo);
        }
    }

    static DBusHandlerResult filter(DBusConnection* connection, DBusMessage* message, void* self) {
        if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        TestPeer* peer = static_cast<TestPeer*>(self);
        std::string member = dbus_message_get_member(message);
        {
            std::lock_guard<std::mutex> lock(peer->mutex);
            // Counted before the answer is sent, so a caller that has its reply already finds the
            // call in calls().
            peer->counts[member]++;
        }
        DBusMessage* answer = nullptr;
        // Get, the member name of a standard property read, is refused just like Fail.
        if (member == "Fail" || member == "Get") {
            answer = dbus_message_new_error(message, "org.vantrel.Error.Failed", "The test peer refused.");
        } else if (member == "Echo" || member == "Nothing" || member == "Path" || member == "EmptyList" ||
                   member == "Strings" || member == "Bool" || member == "Count") {
            answer = dbus_message_new_method_return(message);
            DBusMessageIter to;
            dbus_message_iter_init_append(answer, &to);
            if (member == "Echo") {
                DBusMessageIter from;
                if (dbus_message_iter_init(message, &from)) copyArguments(&from, &to);
            } else if (member == "Path") {
                const char* path = "/org/vantrel/TestPeer/Thing/1";
                dbus_message_iter_append_basic(&to, DBUS_TYPE_OBJECT_PATH, &path);
            } else if (member == "EmptyList" || member == "Strings") {
                DBusMessageIter list;
                dbus_message_iter_open_container(&to, DBUS_TYPE_ARRAY, "s", &list);
                if (member == "Strings") {
                    const char* a = "a";
                    const char* b = "b";
                    dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &a);
                    dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &b);
                }
                dbus_message_iter_close_container(&to, &list);
            } else if (member == "Bool") {
                // libdbus reads a boolean as a 32-bit dbus_bool_t, so a C++ bool would be too
                // small here.
                dbus_bool_t yes = TRUE;
                dbus_message_iter_append_basic(&to, DBUS_TYPE_BOOLEAN, &yes);
            } else if (member == "Count") {
                dbus_uint32_t n = 42;
                dbus_message_iter_append_basic(&to, DBUS_TYPE_UINT32, &n);
            }
        }
        if (answer != nullptr) {
            dbus_connection_send(connection, answer, nullptr);
            dbus_message_unref(answer);
        }
        // Also returned for calls left without an answer: otherwise libdbus would reply with an
        // unknown method error, and the caller would not run into its timeout.
        return DBUS_HANDLER_RESULT_HANDLED;
    }

    DBusConnection* connection = nullptr;
    std::atomic<bool> stop{false};
    bool ready = false;
    std::thread worker;
    std::mutex mutex;
    std::map<std::string, int> counts;
};

}  // namespace nrvtest
