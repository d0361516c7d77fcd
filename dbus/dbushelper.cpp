/*
 * Builds D-Bus method calls, sends them and turns the answers into a Variant tree or a plain C++
 * value. A call starts with createNewMessage, takes its arguments in the order they are added and
 * goes out through one of the sendMessage methods; these steps share request, reply and error, so
 * one object handles one call at a time and nothing here locks them. The typed senders unwrap the
 * tree that sendMessageForResponse hands out. Nested arguments enter through variantParameter,
 * which walks a tree recursively while path and containerKinds record where the walk stands.
 */
#include "dbus/dbushelper.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// How long one turn of a reply wait blocks before it looks at the stop request again.
constexpr std::chrono::milliseconds kReplySlice(50);
// Once a stop is requested a call still has this long to be answered: the worker's own clean-up
// at the end of a run talks to NetworkManager, which answers at once when it is well.
constexpr std::chrono::milliseconds kStopGrace(500);

// Deleter that lets sendAndAwaitReply hold the pending call in a unique_ptr, so that each of its
// early returns drops the reference libdbus handed out.
struct PendingCallUnref {
    void operator()(DBusPendingCall* pending) const { dbus_pending_call_unref(pending); }
};

// Calls that only read or look up, by interface and method. Only these are
// sent a second time when the first half of the time-out passes without a
// reply; a call that adds, activates, updates, deletes, enables or saves is
// sent once, since a resend could apply the change twice.
struct ReadOnlyCall {
    const char* interface;
    const char* method;  // null: every method of the interface
};

// Matched exactly and case-sensitively on interface and method; destination and object path play
// no part. An entry does more than permit a resend: it also halves the first wait in
// sendMessageForResponse. Add a method only if running it twice leaves the service in the same
// state as running it once.
constexpr ReadOnlyCall kReadOnlyCalls[] = {
    {"org.freedesktop.DBus.Properties", "Get"},
    {"org.freedesktop.DBus.Properties", "GetAll"},
    {"org.freedesktop.DBus.Introspectable", nullptr},
    {"org.freedesktop.DBus.Peer", nullptr},
    {"org.freedesktop.DBus", "GetNameOwner"},
    {"org.freedesktop.DBus", "NameHasOwner"},
    {"org.freedesktop.DBus", "ListNames"},
    {"org.freedesktop.NetworkManager", "GetDevices"},
    {"org.freedesktop.NetworkManager", "GetAllDevices"},
    {"org.freedesktop.NetworkManager", "GetDeviceByIpIface"},
    {"org.freedesktop.NetworkManager", "GetPermissions"},
    {"org.freedesktop.NetworkManager", "state"},
    {"org.freedesktop.NetworkManager.Settings", "ListConnections"},
    {"org.freedesktop.NetworkManager.Settings", "GetConnectionByUuid"},
    {"org.freedesktop.NetworkManager.Settings.Connection", "GetSettings"},
    {"org.freedesktop.NetworkManager.Settings.Connection", "GetSecrets"},
    {"org.freedesktop.NetworkManager.Device.Wireless", "GetAccessPoints"},
    {"org.freedesktop.NetworkManager.Device.Wireless", "GetAllAccessPoints"},
    {"org.gnome.GConf.Server", "GetDefaultDatabase"},
    {"org.gnome.GConf.Server", "GetDatabase"},
    {"org.gnome.GConf.Database", "Lookup"},
    {"org.gnome.GConf.Database", "LookupExtended"},
    {"org.gnome.GConf.Database", "LookupDefault"},
    {"org.gnome.GConf.Database", "DirExists"},
    {"org.gnome.GConf.Database", "AllEntries"},
    {"org.gnome.GConf.Database", "AllDirs"},
};

// D-Bus allows 64 nested containers in one message; deeper trees would make
// the bus drop the connection.
constexpr std::size_t kMaximumNesting = 64;

// Takes the error over: the text is copied out first because it belongs to the DBusError and goes
// with dbus_error_free. The result is empty when no error is set or it carries no message.
std::string validationReason(DBusError& error) {
    std::string reason = (dbus_error_is_set(&error) && error.message != nullptr) ? error.message : "";
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    return reason;
}

// True for exactly one complete type: "a{sv}" passes, while "a" (no element type), "ss" (two
// types), "()" (no members) and a bare "{sv}" (an entry outside an array) do not. The empty string
// is refused beforehand because it names no type at all. The container writers rely on this before
// opening anything, since libdbus treats a bad signature there as a programming error.
bool isCompleteType(const std::string& signature) {
    return !signature.empty() && dbus_signature_validate_single(signature.c_str(), nullptr);
}

// Names are checked against D-Bus's grammar before libdbus sees them.
using NameValidator = dbus_bool_t (*)(const char*, DBusError*);

// The failure text is the caller's own line; the reason libdbus gives is appended in brackets.
// validationReason also frees the error, so nothing is left to release on the failing path, and a
// successful check sets no error.
bool nameIsValid(NameValidator validate, const std::string& name, const std::string& failure) {
    DBusError error;
    dbus_error_init(&error);
    if (validate(name.c_str(), &error)) return true;
    log()->logError(failure + "  (" + validationReason(error) + ")");
    return false;
}

bool textIsValidUtf8(const std::string& text) { return dbus_validate_utf8(text.c_str(), nullptr); }

}  // namespace

DBusHelper::DBusHelper(RuntimeData* runtime) : DBusHelperBase(runtime) {}

// Drops only the references this object holds. A message that libdbus still has queued keeps its
// own reference and lives on until it is written.
DBusHelper::~DBusHelper() {
    if (request != nullptr) dbus_message_unref(request);
    request = nullptr;
    if (reply != nullptr) dbus_message_unref(reply);
    reply = nullptr;
    freeCachedStrings();
}

// A plain scan of the table; a null method accepts whatever method is asked for on that interface.
// For example Introspect on org.freedesktop.DBus.Introspectable matches, whereas AddConnection on
// org.freedesktop.NetworkManager.Settings finds no entry and is therefore sent once.
bool DBusHelper::methodMayBeResent(const std::string& interface, const std::string& method) {
    for (const ReadOnlyCall& call : kReadOnlyCalls) {
        if (interface == call.interface && (call.method == nullptr || method == call.method)) return true;
    }
    return false;
}

// Checks all four names before it touches the current state, then drops the old request with its
// cached strings and allocates the new one. A refused name therefore leaves an earlier request in
// place, so callers must look at the result before adding arguments. After a failed allocation
// request is null and the argument methods refuse to work.
bool DBusHelper::createNewMessage(std::string destination, std::string objectPath, std::string interface,
                                  std::string method) {
    if (!connected()) {
        log()->logError("Not connected to D-Bus while trying to create a new message!");
        return false;
    }
    // Pairs each parameter with its grammar check and its log line, so that the two loops below
    // can treat them alike. The references point at this method's by-value parameters, which
    // outlive the array.
    struct Name {
        const std::string& value;
        NameValidator validate;
        const char* failure;
    };
    const Name names[] = {
        {destination, dbus_validate_bus_name, "Invalid destination provided while creating a new D-Bus message!"},
        {objectPath, dbus_validate_path, "Invalid object path while creating a new D-Bus message!"},
        {interface, dbus_validate_interface, "Invalid interface value while creating a new D-Bus message!"},
        {method, dbus_validate_member, "Invalid method name while creating a new D-Bus message!"},
    };
    // All four are tested for emptiness before any grammar check runs, so an empty method is
    // reported ahead of, say, a malformed path.
    for (const Name& name : names) {
        if (StringTools::stringIsEmpty(name.value)) {
            log()->logError(name.failure);
            return false;
        }
    }
    for (const Name& name : names) {
        if (!nameIsValid(name.validate, name.value, name.failure)) return false;
    }
    freeCachedStrings();
    freeMessage();
    log()->logExcessive("Creating new D-Bus message.");
    request = dbus_message_new_method_call(destination.c_str(), objectPath.c_str(), interface.c_str(),
                                           method.c_str());
    if (request == nullptr) {
        log()->logError("Unable to allocate a new D-Bus method call!");
        return false;
    }
    // Decided here, while interface and method are at hand, and set only once the request exists:
    // the flag describes the message now held and is read later by sendMessageForResponse.
    resendAllowed = methodMayBeResent(interface, method);
    return true;
}

// Appends a string-like argument, either DBUS_TYPE_STRING or DBUS_TYPE_OBJECT_PATH, both of which
// libdbus reads through the address of a char pointer. The text must already have passed the check
// that fits its type.
bool DBusHelper::appendCachedString(int type, const std::string& text) {
    char* copy = strdup(text.c_str());
    if (copy == nullptr) {
        log()->logError("Unable to make a copy of the string parameter for the D-Bus call!");
        return false;
    }
    // Recorded before the append, so that the copy is released with the others even when the
    // append fails. freeCachedStrings does that at the next createNewMessage or in the destructor.
    cachedStrings.push_back(copy);
    return dbus_message_append_args(request, type, &copy, DBUS_TYPE_INVALID);
}

// Shared precondition of the simple argument methods: a request under construction and a live
// connection. The kind is used for the log line only.
bool DBusHelper::readyForArgument(const char* kind) {
    if (request == nullptr) {
        log()->logError("No D-Bus message is being constructed!  Cannot add a parameter!");
        return false;
    }
    if (!connected()) {
        log()->logError(std::string("Not connected to D-Bus while attempting to add a ") + kind +
                        " value as a parameter!");
        return false;
    }
    return true;
}

// The text is checked first because D-Bus strings must be UTF-8 and libdbus regards anything else
// as misuse by the caller. The log line leaves the text out.
bool DBusHelper::addStringArg(std::string text) {
    if (!readyForArgument("string")) return false;
    if (!textIsValidUtf8(text)) {
        log()->logError("Unable to add a string as a parameter to a D-Bus call!  The text isn't valid UTF-8.");
        return false;
    }
    if (!appendCachedString(DBUS_TYPE_STRING, text)) {
        log()->logError("Unable to add a string as a parameter to a D-Bus call!");
        return false;
    }
    return true;
}

// An object path has a stricter grammar than a string: "/" and "/org/freedesktop/NetworkManager"
// are accepted, while an empty text, a missing leading slash or a trailing slash after a name is
// refused.
bool DBusHelper::addObjectArg(std::string objectPath) {
    if (!readyForArgument("string")) return false;
    if (!nameIsValid(dbus_validate_path, objectPath,
                     "Unable to add an object path as a parameter to a D-Bus call!")) {
        return false;
    }
    if (!appendCachedString(DBUS_TYPE_OBJECT_PATH, objectPath)) {
        log()->logError("Unable to add an object path as a parameter to a D-Bus call!");
        return false;
    }
    return true;
}

bool DBusHelper::addUint32Arg(const uint32_t* value) {
    if (!readyForArgument("32-bit integer")) return false;
    // The zero only gives the local a defined value when the pointer is null. It is not sent: the
    // null test below comes first and short-circuits the append.
    dbus_uint32_t number = value != nullptr ? *value : 0;
    if (value == nullptr || !dbus_message_append_args(request, DBUS_TYPE_UINT32, &number, DBUS_TYPE_INVALID)) {
        log()->logError("Unable to add a 32-bit integer as a parameter to a D-Bus call!");
        return false;
    }
    return true;
}

bool DBusHelper::addInt32Arg(const int32_t* value) {
    if (!readyForArgument("32-bit integer")) return false;
    // As in addUint32Arg, a null pointer ends in the failure branch and the zero stays local.
    dbus_int32_t number = value != nullptr ? *value : 0;
    if (value == nullptr || !dbus_message_append_args(request, DBUS_TYPE_INT32, &number, DBUS_TYPE_INVALID)) {
        log()->logError("Unable to add a 32-bit integer as a parameter to a D-Bus call!");
        return false;
    }
    return true;
}

bool DBusHelper::addBoolArg(bool value) {
    if (!readyForArgument("boolean")) return false;
    // D-Bus booleans are read as a dbus_bool_t, which is 32 bits wide. Passing the address of the
    // C++ bool would make libdbus read past it, hence the conversion.
    dbus_bool_t flag = value ? TRUE : FALSE;
    if (!dbus_message_append_args(request, DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID)) {
        log()->logError("Unable to add a boolean as a parameter to a D-Bus call!");
        return false;
    }
    return true;
}

// Adds a boolean wrapped in a variant (type "v" holding "b"), the form that methods such as
// Properties.Set expect for their value. It writes the container directly, without the tree
// writer. When the value cannot be written or the container cannot be closed the whole request is
// dropped, and later argument calls then fail for want of a message.
bool DBusHelper::addVariantBoolArg(bool value) {
    if (request == nullptr) {
        log()->logError("No D-Bus message is being constructed!  Cannot add a parameter!");
        return false;
    }
    DBusMessageIter iter;
    DBusMessageIter contained;
    dbus_message_iter_init_append(request, &iter);
    if (!dbus_message_iter_open_container(&iter, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &contained)) {
        log()->logError("Unable to create the variant container for our boolean value!");
        return false;
    }
    dbus_bool_t flag = value ? TRUE : FALSE;
    if (!dbus_message_iter_append_basic(&contained, DBUS_TYPE_BOOLEAN, &flag)) {
        log()->logError("Unable to add the boolean value to our variant container!!");
        // The container has to be abandoned before the message is released, because both iterators
        // point into that message.
        dbus_message_iter_abandon_container(&iter, &contained);
        freeMessage();
        return false;
    }
    if (!dbus_message_iter_close_container(&iter, &contained)) {
        log()->logError("Unable to close our variant container!");
        freeMessage();
        return false;
    }
    return true;
}

// Only sets a flag telling the receiver that it may leave out the reply. It belongs with
// sendMessage: a caller that waits through sendMessageForResponse could wait for an answer the
// service is now free not to give.
void DBusHelper::setMessageNoReply() {
    if (!connected()) {
        log()->logError("Unable to set the message to be 'no reply'.  We aren't connected to a bus!");
        return;
    }
    if (request == nullptr) {
        log()->logError("Unable to set the message to be 'no reply'.  We don't have a message created!");
        return;
    }
    dbus_message_set_no_reply(request, TRUE);
}

// Queues the request and keeps the serial libdbus gave it. True means accepted for sending, not
// delivered or carried out; an error raised by the service does not show here. The request stays
// held until the next createNewMessage, freeMessage or the destructor.
bool DBusHelper::sendMessage() {
    if (!connected()) {
        log()->logError("No D-Bus connection while attempting to send a message!");
        return false;
    }
    if (request == nullptr) {
        log()->logError("No D-Bus message exists while attempting to send a message!");
        return false;
    }
    if (!dbus_connection_send(connection, request, &serial)) {
        log()->logError("Unable to send our D-Bus message.  We are likely out of memory!");
        return false;
    }
    log()->logExcessive("D-Bus message sent..");
    return true;
}

// Sends the request, waits and parses the answer. It returns true with a tree, or true with null
// when the reply has no arguments; a tree stored in out belongs to the caller, who must delete it.
// On failure out is not written, so callers start with a null pointer. With quiet set, the resend
// and a missing or error reply go unlogged here, but a reply that cannot be parsed is still
// reported.
bool DBusHelper::sendMessageForResponse(int timeoutMs, Variant** out, bool quiet) {
    if (!connected()) {
        log()->logError("No D-Bus connection while attempting to send a message for a response!");
        return false;
    }
    if (request == nullptr) {
        log()->logError("No D-Bus message exists while attempting to send a message for a response!");
        return false;
    }
    freeResultMessage();
    // A read may be tried twice within the time-out; a change gets it whole.
    const int wait = resendAllowed ? timeoutMs / 2 : timeoutMs;
    // The error member is shared by all calls on this object. It must be clear before an attempt,
    // because libdbus expects an unset error when it stores a new one and the resend test below
    // reads its name.
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    dbus_error_init(&error);
    reply = sendAndAwaitReply(request, wait);
    // Only a missing reply leads to a second attempt. A service's own error, such as access
    // denied, is an answer, and a lost connection would fail again. With a time-out of 5000 ms a
    // read waits 2500 ms, is copied and waits up to 2500 ms more; a change waits the 5000 ms once.
    // A raised stop request also ends up as NO_REPLY, so it is tested separately to keep the
    // shutdown from being prolonged by another round.
    if (reply == nullptr && resendAllowed && dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) &&
        !StopRequest::raised()) {
        if (!quiet) log()->logDebug("Timed out waiting for our response..  Will try one more time...");
        dbus_error_free(&error);
        dbus_error_init(&error);
        // The first message keeps its serial while its reply is awaited; the
        // bus takes only a fresh copy.
        DBusMessage* resend = dbus_message_copy(request);
        if (resend != nullptr) {
            reply = sendAndAwaitReply(resend, wait);
            // Only this method's reference is dropped; the attempt is over and the answer, if any,
            // is held in reply.
            dbus_message_unref(resend);
        } else {
            dbus_set_error_const(&error, DBUS_ERROR_NO_MEMORY, "Unable to copy the message to send it again.");
        }
    }
    if (reply == nullptr) {
        if (quiet) {
            if (dbus_error_is_set(&error)) dbus_error_free(&error);
        } else {
            logDBusError("sendMessageForResponse", true);
        }
        return false;
    }
    // An empty signature means the method returned no arguments, which is how many D-Bus methods
    // report plain success. Null in out tells that apart from a value, and the typed readers
    // refuse it as missing data.
    const char* signature = dbus_message_get_signature(reply);
    if (StringTools::stringIsEmpty(signature != nullptr ? signature : "")) {
        log()->logDebug("Result message appears to be an ACK, returning a NULL variant.");
        if (out != nullptr) *out = nullptr;
        return true;
    }
    Variant* tree = nullptr;
    if (!parseMessageData(&tree)) {
        log()->logError("Unable to parse the data returned from a D-Bus call!");
        return false;
    }
    log()->logExcessive("D-Bus message sent, and responded to...");
    if (out != nullptr) {
        *out = tree;
    } else {
        // The caller asked for no data, so the tree has no other owner.
        delete tree;
    }
    return true;
}

// Makes one attempt. It returns a reply whose reference passes to the caller, or null with error
// set; error must be clear on entry. An error message from the remote side also yields null, with
// its name and text moved into error. The wait dispatches the connection itself, so other messages
// that arrive meanwhile are dispatched on this thread as well.
DBusMessage* DBusHelper::sendAndAwaitReply(DBusMessage* message, int timeoutMs) {
    DBusPendingCall* raw = nullptr;
    // The call can succeed and still leave the pending call null: libdbus does so when the
    // connection is already closed. Without the second test the loop below would work on a null
    // pointer.
    if (!dbus_connection_send_with_reply(connection, message, &raw, timeoutMs) || raw == nullptr) {
        dbus_set_error_const(&error, DBUS_ERROR_DISCONNECTED, "Unable to send the message on this connection.");
        return nullptr;
    }
    std::unique_ptr<DBusPendingCall, PendingCallUnref> pending(raw);
    // No main loop runs this connection, so libdbus never times the call out itself: the
    // deadline is kept here.
    using Clock = std::chrono::steady_clock;
    // A negative time-out counts as zero here, not as the libdbus default. The loop then gives up
    // on its first turn unless the call has already completed.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    bool stopped = false;
    while (!dbus_pending_call_get_completed(pending.get())) {
        const Clock::time_point now = Clock::now();
        // The stop request can only shorten the wait. If it is seen 1000 ms into a wait of 5000 ms
        // the deadline moves to 1500 ms; if it is seen at 4800 ms the old deadline is nearer and
        // stays. The stopped flag makes this happen once and later selects the error text.
        if (!stopped && StopRequest::raised()) {
            stopped = true;
            deadline = std::min(deadline, now + kStopGrace);
        }
        if (now >= deadline) {
            // After the cancel a reply that comes late is ignored by libdbus instead of completing
            // a call nobody waits for.
            dbus_pending_call_cancel(pending.get());
            dbus_set_error_const(&error, DBUS_ERROR_NO_REPLY,
                                 stopped ? "No reply came before the program stopped waiting."
                                         : "No reply came within the time-out.");
            return nullptr;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // The remaining time is cut down to whole milliseconds, so 0.4 ms would become 0 and the
        // loop would spin without blocking; the added 1 prevents that. With much time left the
        // slice is 51 ms, which bounds how long an idle wait takes to notice a stop request.
        const int slice = static_cast<int>(std::min(left, kReplySlice).count()) + 1;
        // The reply completes the pending call when it is dispatched.
        if (!dbus_connection_read_write_dispatch(connection, slice) &&
            !dbus_pending_call_get_completed(pending.get())) {
            // Reached only when the connection is closed and the call is still open. A call that
            // completed in the same turn leaves the loop normally and has its result read below.
            dbus_pending_call_cancel(pending.get());
            dbus_set_error_const(&error, DBUS_ERROR_DISCONNECTED, "The bus connection was closed while waiting.");
            return nullptr;
        }
    }
    // Stealing moves the reply's reference out of the pending call, so the message survives when
    // the unique_ptr releases that call.
    DBusMessage* answer = dbus_pending_call_steal_reply(pending.get());
    if (answer == nullptr) {
        dbus_set_error_const(&error, DBUS_ERROR_NO_REPLY, "The call completed without a reply.");
        return nullptr;
    }
    // An error reply is a complete answer on the wire. It is converted here, so that the caller
    // sees one form of failure, and the message is released because its content now lives in
    // error.
    if (dbus_set_error_from_message(&error, answer)) {
        dbus_message_unref(answer);
        return nullptr;
    }
    return answer;
}

namespace {

// The checks the string, bool and uint32 readers share: one argument of the
// wanted kind. Null when a check failed (its line logged).
Variant* singleArgument(Variant* tree, int32_t kind, const char* notOne, const char* wrongKind) {
    // This is also where a reply without arguments ends up: sendMessageForResponse reports it as
    // success with a null tree, but a typed reader needs a value.
    if (tree == nullptr) {
        log()->logError("No data was returned from our D-Bus call!?");
        return nullptr;
    }
    if (!tree->isArray()) {
        log()->logError("The D-Bus return data wasn't contained in an array!  Something went VERY wrong!");
        return nullptr;
    }
    // The root array holds the reply's arguments, one element each, so a length of 1 means the
    // method returned a single value. A reply of a string and a number has length 2 and is
    // refused, not cut down to its first part.
    if (tree->getArrayLength() != 1) {
        log()->logError(notOne);
        return nullptr;
    }
    Variant* value = tree->getFromArrayIndex(0);
    if (value == nullptr || value->getKind() != kind) {
        log()->logError(wrongKind);
        return nullptr;
    }
    // Still owned by the tree: the pointer is good only while the caller keeps the tree, so the
    // readers copy the value out before they return.
    return value;
}

}  // namespace

// Fetches a reply that consists of one string. On failure out keeps the value it had, so only the
// return value tells whether it is fresh. The unique_ptr deletes the tree on each path after the
// send.
bool DBusHelper::sendMessageForStringResult(int timeoutMs, std::string& out) {
    Variant* raw = nullptr;
    if (!sendMessageForResponse(timeoutMs, &raw, false)) {
        log()->logError("Failed to send a D-Bus message for a string response!");
        return false;
    }
    std::unique_ptr<Variant> tree(raw);
    // An object path arrives as a string node too.
    Variant* value = singleArgument(tree.get(), Variant::KIND_STRING,
                                    "The D-Bus result data didn't contain only 1 string!  Failing.",
                                    "The D-Bus data that was returned wasn't a string when a string was expected!");
    if (value == nullptr) return false;
    out = value->getString();
    return true;
}

// Works like the string reader. The return value says whether an answer was read and out holds the
// answer itself; a service replying false gives true here with out set to false.
bool DBusHelper::sendMessageForBoolResult(int timeoutMs, bool& out) {
    Variant* raw = nullptr;
    if (!sendMessageForResponse(timeoutMs, &raw, false)) {
        log()->logError("Failed to send a D-Bus message for a boolean response!");
        return false;
    }
    std::unique_ptr<Variant> tree(raw);
    Variant* value = singleArgument(tree.get(), Variant::KIND_BOOL,
                                    "The D-Bus result data didn't contain only 1 value!  Failing.",
                                    "The D-Bus data that was returned wasn't a boolean when a boolean was expected!");
    if (value == nullptr) return false;
    out = value->getBool();
    return true;
}

// Accepts only an unsigned 32-bit value. A signed or a 64-bit number is refused as the wrong kind
// and not converted, and out is then left unchanged.
bool DBusHelper::sendMessageForUInt32Result(int timeoutMs, uint32_t& out) {
    Variant* raw = nullptr;
    if (!sendMessageForResponse(timeoutMs, &raw, false)) return false;  // already logged
    std::unique_ptr<Variant> tree(raw);
    Variant* value = singleArgument(tree.get(), Variant::KIND_UINT32,
                                    "The D-Bus result data didn't contain only 1 value!  Failing.",
                                    "The D-Bus data that was returned wasn't a uint32_t when a uint32_t was expected!");
    if (value == nullptr) return false;
    out = value->getUInt32();
    return true;
}

// Expects one argument that is itself an array: the outer array is the argument list, the inner
// one the strings. Unlike the single-value readers it clears out at the start, so a failure leaves
// the vector empty.
bool DBusHelper::sendMessageForStringArrayResult(int timeoutMs, std::vector<std::string>& out) {
    out.clear();
    Variant* raw = nullptr;
    if (!sendMessageForResponse(timeoutMs, &raw, false)) {
        log()->logError("Failed to send a D-Bus message for a string array response!");
        return false;
    }
    std::unique_ptr<Variant> tree(raw);
    if (!tree) {
        log()->logError("No data was returned from our D-Bus call!?");
        return false;
    }
    if (!tree->isArray()) {
        log()->logError("The D-Bus return data wasn't contained in an array!  Something went VERY wrong!");
        return false;
    }
    if (tree->getArrayLength() != 1) {
        log()->logError("The D-Bus result data didn't contain only 1 value!  Failing.");
        return false;
    }
    Variant* list = tree->getFromArrayIndex(0);
    if (list == nullptr) {
        log()->logError("The array entry at index 0 was NULL!");
        return false;
    }
    if (!list->isArray()) {
        log()->logError("The D-Bus data that was returned wasn't an array when an array was expected!");
        return false;
    }
    // An empty list is a valid answer, for instance when a service has nothing to report, and
    // counts as success with out empty.
    if (list->isEmptyArray()) {
        log()->logDebug("The returned value was an empty array.");
        return true;
    }
    // Entries that are null or not strings are logged and skipped without failing the call. With
    // three entries of which the second is not a string, out gets two, so positions in out need
    // not match positions in the reply.
    for (unsigned int index = 0; index < list->getArrayLength(); ++index) {
        Variant* item = list->getFromArrayIndex(index);
        if (item == nullptr) {
            log()->logWarning("The array entry at index " + std::to_string(index) + " was a NULL value!");
        } else if (!item->isString()) {
            log()->logWarning("The array entry at index " + std::to_string(index) + " didn't contain a string!");
        } else {
            out.push_back(item->getString());
        }
    }
    return true;
}

// Judges only whether a non-error reply came and could be parsed; its content is dropped. A method
// that answers with the boolean false therefore still counts as a success here. On failure the
// pointer is still null, and deleting null does nothing.
bool DBusHelper::sendMessageForSuccessFailure(int timeoutMs) {
    Variant* tree = nullptr;
    bool result = sendMessageForResponse(timeoutMs, &tree, false);
    delete tree;
    return result;
}

// Asks the bus to start the service that owns the name. Already running and newly started both
// count as success, since the result code is not requested. This blocks inside libdbus, so the
// stop request that sendAndAwaitReply watches has no effect here. logAsError lets a caller for
// whom the service is optional keep the failure at debug level.
bool DBusHelper::startService(std::string name, bool logAsError) {
    if (!connected()) {
        log()->logError("Attempted to start a D-Bus service while not connected to D-Bus!");
        return false;
    }
    if (!nameIsValid(dbus_validate_bus_name, name, "Unable to start the D-Bus service for '" + name + "'!")) {
        return false;
    }
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    dbus_error_init(&error);
    if (dbus_bus_start_service_by_name(connection, name.c_str(), 0, nullptr, &error)) {
        log()->logDebug("The D-Bus service '" + name + "' is already running, or has been started...");
        return true;
    }
    const std::string line = "Unable to start the D-Bus service for '" + name + "'!";
    if (logAsError) {
        log()->logError(line);
    } else {
        log()->logDebug(line);
    }
    logDBusError("startService", logAsError);
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    return false;
}

// True when some process owns the name now. False covers both no owner and a query that failed,
// with only the log to tell them apart. The answer is a snapshot: the owner may leave or appear
// right afterwards.
bool DBusHelper::targetNameExists(std::string name) {
    if (!connected()) {
        log()->logError("Not connected to D-Bus while attempting to check a target name!");
        return false;
    }
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("No target name to check for on D-Bus!");
        return false;
    }
    if (!nameIsValid(dbus_validate_bus_name, name, "Unable to check a target name that isn't a valid bus name!")) {
        return false;
    }
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    dbus_error_init(&error);
    if (dbus_bus_name_has_owner(connection, name.c_str(), &error)) return true;
    logDBusError("targetNameExists", false);
    return false;
}

// Drops the request and any arguments already in it; calling it without a request is harmless. The
// result is true either way. Setting the pointer to null is what makes the argument and send
// methods refuse until createNewMessage succeeds again.
bool DBusHelper::freeMessage() {
    if (request != nullptr) {
        log()->logExcessive("Freeing D-Bus message in memory..");
        dbus_message_unref(request);
        request = nullptr;
    } else {
        log()->logExcessive("No D-Bus message to free...");
    }
    return true;
}

// The counterpart for the last reply, which otherwise stays held after a call.
// sendMessageForResponse calls it first, so at most one reply is kept at a time.
bool DBusHelper::freeResultMessage() {
    if (reply != nullptr) {
        log()->logDebug("Freeing D-Bus result message in memory..");
        dbus_message_unref(reply);
        reply = nullptr;
    } else {
        log()->logDebug("No D-Bus result message to free...");
    }
    return true;
}

// The copies come from strdup and therefore need free, not delete. Clearing the vector keeps a
// second call from releasing them again.
void DBusHelper::freeCachedStrings() {
    for (char* text : cachedStrings) free(text);
    cachedStrings.clear();
}

// The path is a trail of the containers being written and is used in log lines only. Each entry
// brings its own slash, so getPath can simply join them: a string within a struct within an array
// reads "/{array}/{struct (su)}/String".
void DBusHelper::addPath(std::string entry) { path.push_back("/" + entry); }

std::string DBusHelper::getPath() {
    std::string joined;
    for (const std::string& entry : path) joined += entry;
    return joined;
}

void DBusHelper::removePathEntry() {
    if (!path.empty()) path.pop_back();
}

// ---- The tree writer ----

std::string DBusHelper::getDBusSignatureFromVariant(Variant* node) {
    // Builds the D-Bus type of a node by recursion: an array of structs holding a string and a
    // uint32 gives "a(su)". An empty result means failure, and each enclosing level passes it up
    // as empty, so one unset node deep inside spoils the whole signature instead of shortening it.
    if (node == nullptr) {
        log()->logError("Unable to determine the signature for a variant value.  The variant data provided was NULL!");
        return "";
    }
    if (!node->isSet()) {
        log()->logDebug("Found an empty variant.  Returning an empty value.");
        return "";
    }
    if (node->isArray()) {
        // Without a first element the element type is unknown, and a bare "a" is returned. That is
        // not a complete type, so isCompleteType makes the container writers refuse it.
        if (node->getArrayLength() == 0 || node->getFromArrayIndex(0) == nullptr) return "a";
        std::string element = getDBusSignatureFromVariant(node->getFromArrayIndex(0));
        if (element.empty()) {
            log()->logError("Got an empty value returned from our D-Bus array signature!");
            return "";
        }
        return "a" + element;
    }
    if (node->isBool()) return "b";
    if (node->isByte()) return "y";
    if (node->isString()) return "s";
    // One node stands for one entry: the key is a string and getDictionary gives its value. A
    // value held in a variant yields "{sv}", and an array of such nodes yields "a{sv}".
    if (node->isStringKeyedDictionary()) {
        std::string value = node->getDictionary() != nullptr ? getDBusSignatureFromVariant(node->getDictionary()) : "";
        if (value.empty()) {
            log()->logError(
                "Got an empty return value when trying to get the D-Bus signature for the variant portion of a "
                "dictionary entry!");
            return "";
        }
        return "{s" + value + "}";
    }
    if (node->isUInt32()) return "u";
    if (node->isInt32()) return "i";
    if (node->isUInt64()) return "t";
    // The type inside is not looked at, since the variant carries its own signature on the wire.
    // This is what lets one array hold values of different types, each wrapped in a variant.
    if (node->isVariant()) return "v";
    if (node->isStruct()) {
        std::string signature = "(";
        for (unsigned int index = 0; index < node->getStructLength(); ++index) {
            std::string member = getDBusSignatureFromVariant(node->getFromStructIndex(index));
            if (member.empty()) {
                log()->logError(
                    "Got an empty return value while trying to get the D-Bus signature for the variant in our struct "
                    "at index " + std::to_string(index) + "!");
                return "";
            }
            signature += member;
        }
        return signature + ")";
    }
    log()->logError("Unknown variant type!  Returning an empty value for the signature!");
    return "";
}

// Adds one complete argument to the request from a tree that the caller keeps. Call it once per
// argument, in the order of the method's parameters. After a failure the request is gone, together
// with the arguments added earlier, so the call has to be built again from createNewMessage.
bool DBusHelper::variantParameter(Variant* tree) {
    if (tree == nullptr) {
        log()->logError("The variant data provided to add to D-Bus was NULL!");
        return false;
    }
    if (request == nullptr) {
        log()->logError("No D-Bus message is being constructed!  Cannot add a parameter!");
        return false;
    }
    // A walk that failed leaves its last path entries behind, and these would show up in the log
    // lines of the next argument.
    path.clear();
    containerKinds.clear();
    DBusMessageIter iter;
    dbus_message_iter_init_append(request, &iter);
    if (routeVariantForParameterCreation(&iter, tree)) return true;
    // Half an argument is worse than none: the call is dropped so that it
    // cannot be sent by mistake; the next createNewMessage starts afresh.
    freeMessage();
    return false;
}

// The one place where a node is matched to its writer; the container writers come back here for
// their children, which makes the walk recursive. A new kind has to be added both here and in
// getDBusSignatureFromVariant, or it could not be written inside a container.
bool DBusHelper::routeVariantForParameterCreation(DBusMessageIter* container, Variant* node) {
    if (node == nullptr) {
        log()->logError("The parameter data provided to routeVariantForParameterCreation() was NULL!");
        return false;
    }
    if (node->isString()) return addVariantStringToDbusMessage(container, node);
    if (node->isUInt32()) return addVariantUInt32ToDbusMessage(container, node);
    if (node->isArray()) return addVariantArrayToDbusMessage(container, node);
    if (node->isBool()) return addVariantBoolToDbusMessage(container, node);
    if (node->isStringKeyedDictionary()) return addVariantStringKeyedDictionaryToDbusMessage(container, node);
    if (node->isByte()) return addVariantByteToDbusMessage(container, node);
    if (node->isUInt64()) return addVariantUint64ToDbusMessage(container, node);
    if (node->isVariant()) return addVariantToDbusMessage(container, node);
    if (node->isInt32()) return addVariantInt32ToDbusMessage(container, node);
    if (node->isStruct()) return addVariantStructToDbusMessage(container, node);
    log()->logError("Unknown variant type data while trying to add the variant data to a D-Bus message!");
    return false;
}

// Final step of each scalar writer. The value must point to a variable of exactly the width that
// libdbus expects for the type; for a string it points to the char pointer, not to the characters.
// The label is on the path only while the trace line is written.
bool DBusHelper::appendLeaf(DBusMessageIter* container, int type, const void* value, const char* label,
                            const char* appendError) {
    // Position and kind only: settings values (passwords, keys) pass here.
    addPath(label);
    log()->logExcessive("Path : " + getPath());
    removePathEntry();
    if (!dbus_message_iter_append_basic(container, type, value)) {
        log()->logError(appendError);
        return false;
    }
    return true;
}

namespace {

struct LeafTexts {
    const char* nullNode;
    const char* nullContainer;
    const char* wrongKind;
};

// The caller works out rightKind before this runs, so it must guard the node itself, as in node !=
// nullptr && node->isBool(). The null test here comes too late to protect that expression and
// serves to choose the right log line.
bool leafArgumentsValid(DBusMessageIter* container, Variant* node, bool rightKind, const LeafTexts& texts) {
    if (node == nullptr) {
        log()->logError(texts.nullNode);
        return false;
    }
    if (container == nullptr) {
        log()->logError(texts.nullContainer);
        return false;
    }
    if (!rightKind) {
        log()->logError(texts.wrongKind);
        return false;
    }
    return true;
}

}  // namespace

bool DBusHelper::addVariantStringToDbusMessage(DBusMessageIter* container, Variant* node) {
    const LeafTexts texts = {"The parameter data provided to add a string to our D-Bus message was NULL!",
                             "The D-Bus message structure provided to add a string to was NULL!",
                             "The variant provided to add a string to our D-Bus message, wasn't a string!?"};
    if (!leafArgumentsValid(container, node, node != nullptr && node->isString(), texts)) return false;
    // A private copy, freed on each return, keeps the characters in place while libdbus reads
    // them; the append copies them into the message.
    std::unique_ptr<char, decltype(&free)> copy(strdup(node->getString().c_str()), &free);
    if (!copy) {
        log()->logError("Unable to add a string value to our D-Bus message!");
        return false;
    }
    // Text that isn't UTF-8 is stopped here, before libdbus sees it. The line names the place in
    // the tree and not the text, which may be a password.
    if (!dbus_validate_utf8(copy.get(), nullptr)) {
        log()->logError("Unable to add a string value to our D-Bus message!  The text at " + getPath() +
                        " isn't valid UTF-8.");
        return false;
    }
    const char* text = copy.get();
    return appendLeaf(container, DBUS_TYPE_STRING, &text, "String", "Unable to add a string value to our D-Bus message!");
}

bool DBusHelper::addVariantUInt32ToDbusMessage(DBusMessageIter* container, Variant* node) {
    const LeafTexts texts = {"The parameter data provided to add a UInt32 value to our D-Bus message was NULL!",
                             "The D-Bus message structure provided to add our UInt32 value to was NULL!",
                             "The variant provided to add a UInt32 to our D-Bus message, wasn't a UInt32 value?!"};
    if (!leafArgumentsValid(container, node, node != nullptr && node->isUInt32(), texts)) return false;
    // libdbus reads the number through an untyped pointer, so the local must have the width that
    // belongs to the type code. The byte, 64-bit and signed writers below follow the same rule.
    dbus_uint32_t value = node->getUInt32();
    return appendLeaf(container, DBUS_TYPE_UINT32, &value, "UInt32", "Unable to add a UInt32 type to our D-Bus message!");
}

bool DBusHelper::addVariantBoolToDbusMessage(DBusMessageIter* container, Variant* node) {
    const LeafTexts texts = {"The parameter data provided to add a boolean value to our D-Bus message was NULL!",
                             "The D-Bus message structure provided to add our boolean value to was NULL!",
                             "The variant provided to add a bool to our D-Bus message, wasn't a boolean value!?"};
    if (!leafArgumentsValid(container, node, node != nullptr && node->isBool(), texts)) return false;
    // Widened to dbus_bool_t for the same reason as in addBoolArg: four bytes are read through the
    // pointer.
    dbus_bool_t value = node->getBool() ? TRUE : FALSE;
    return appendLeaf(container, DBUS_TYPE_BOOLEAN, &value, "Bool",
                      "Unable to add a boolean value to our D-Bus message to send!");
}

bool DBusHelper::addVariantByteToDbusMessage(DBusMessageIter* container, Variant* node) {
    const LeafTexts texts = {"The parameter data provided to add a byte value to our D-Bus message was NULL!",
                             "The D-Bus message structure provided to add our byte value to was NULL!",
                             "The variant provided to add a byte to our D-Bus message, wasn't a byte value!?"};
    if (!leafArgumentsValid(container, node, node != nullptr && node->isByte(), texts)) return false;
    // A D-Bus byte is the one scalar here that is read as a single char, so no wider local may be
    // used.
    unsigned char value = node->getByte();
    return appendLeaf(container, DBUS_TYPE_BYTE, &value, "Byte", "Unable to add a byte value to our D-Bus message to send!");
}

bool DBusHelper::addVariantUint64ToDbusMessage(DBusMessageIter* container, Variant* node) {
    const LeafTexts texts = {
        "The parameter data provided to add a UInt64 value to our D-Bus message was NULL!",
        "The D-Bus message structure provided to add our UInt64 value to was NULL!",
        "The variant provided to add a UInt64 value to our D-Bus message, wasn't a UInt64 value!?"};
    if (!leafArgumentsValid(container, node, node != nullptr && node->isUInt64(), texts)) return false;
    dbus_uint64_t value = node->getUInt64();
    return appendLeaf(container, DBUS_TYPE_UINT64, &value, "UInt64",
                      "Unable to add a UInt64 value to our D-Bus message to send!");
}

bool DBusHelper::addVariantInt32ToDbusMessage(DBusMessageIter* container, Variant* node) {
    const LeafTexts texts = {"The parameter data provided to add a Int32 value to our D-Bus message was NULL!",
                             "The D-Bus message structure provided to add our Int32 value to was NULL!",
                             "The variant provided to add an Int32 to our D-Bus message, wasn't an Int32 value?!"};
    if (!leafArgumentsValid(container, node, node != nullptr && node->isInt32(), texts)) return false;
    dbus_int32_t value = node->getInt32();
    return appendLeaf(container, DBUS_TYPE_INT32, &value, "Int32", "Unable to add a Int32 type to our D-Bus message!");
}

namespace {

// Closes the sub-container on success, abandons it on failure, so that
// libdbus never sees a message with a container left open.
bool finishContainer(DBusMessageIter* container, DBusMessageIter* sub, bool written, const char* closeError) {
    if (!written) {
        dbus_message_iter_abandon_container(container, sub);
        return false;
    }
    if (!dbus_message_iter_close_container(container, sub)) {
        log()->logError(closeError);
        return false;
    }
    return true;
}

}  // namespace

// Common frame of the four container writers: open, fill, close. The caller has checked the type
// and pushed one path entry, which is removed here on success only. The signature describes the
// content of an array or a variant; libdbus requires null for structs and dictionary entries,
// whose types follow from what is written into them.
bool DBusHelper::writeContainer(DBusMessageIter* container, int type, const char* signature, const char* openError,
                                const char* closeError, const std::function<bool(DBusMessageIter*)>& fill) {
    DBusMessageIter sub;
    if (!dbus_message_iter_open_container(container, type, signature, &sub)) {
        log()->logError(openError);
        return false;
    }
    // Lets the children see how deep they are and what encloses them. While the value in an
    // "a{sv}" argument is written the list holds array, entry, variant: three levels, each of
    // which counts towards kMaximumNesting.
    containerKinds.push_back(type);
    bool written = fill(&sub);
    // Popped before the result is looked at, so the list matches the open containers again even
    // when filling failed.
    containerKinds.pop_back();
    if (!finishContainer(container, &sub, written, closeError)) return false;
    removePathEntry();
    return true;
}

// Writes the children of an array or a struct in index order; the callback hides which of the two
// getters supplies them. The first failure ends the loop, a null child included, and the message
// is then given up as a whole by variantParameter.
bool DBusHelper::writeItems(DBusMessageIter* sub, unsigned int count,
                            const std::function<Variant*(unsigned int)>& item, const std::string& kind) {
    for (unsigned int index = 0; index < count; ++index) {
        if (!routeVariantForParameterCreation(sub, item(index))) {
            log()->logError("Unable to add " + kind + " item " + std::to_string(index) + " to our D-Bus message " +
                            kind + "!");
            return false;
        }
    }
    return true;
}

// Writes a node of the variant kind, a value that travels with its own type. The inner signature
// is needed before the container can be opened, so the content is examined once for its type and
// then walked again to write it.
bool DBusHelper::addVariantToDbusMessage(DBusMessageIter* container, Variant* node) {
    if (container == nullptr) {
        log()->logError("No D-Bus message iterator to work with while adding a variant to the D-Bus object!");
        return false;
    }
    if (node == nullptr) {
        log()->logError("No parameter provided while trying to add a variant to our D-Bus object!");
        return false;
    }
    if (!node->isVariant()) {
        log()->logError("Unknown variant type data while trying to add the variant data to a D-Bus message!");
        return false;
    }
    // The size counts the containers already open, this one not included: with 64 open the next is
    // refused, with 63 it is still allowed.
    if (containerKinds.size() >= kMaximumNesting) {
        log()->logError("Unable to create a variant container to add to our D-Bus message!  The value is nested too deeply.");
        return false;
    }
    addPath("{variant}");
    std::string signature = node->getVariant() != nullptr ? getDBusSignatureFromVariant(node->getVariant()) : "";
    if (signature.empty()) {
        log()->logError("No D-Bus signature was provided while building a variant container!");
        return false;
    }
    // Catches what a non-empty signature can still get wrong, such as "a" from an empty array or
    // "{sv}" from a dictionary entry placed directly in a variant.
    if (!isCompleteType(signature)) {
        log()->logError("Unable to create a variant container to add to our D-Bus message!  The value inside it has "
                        "no complete D-Bus type.");
        return false;
    }
    return writeContainer(container, DBUS_TYPE_VARIANT, signature.c_str(),
                          "Unable to create a variant container to add to our D-Bus message!",
                          "Unable to close the variant contained in our D-Bus message!", [&](DBusMessageIter* sub) {
                              if (routeVariantForParameterCreation(sub, node->getVariant())) return true;
                              log()->logError("Unable to add the Variant data to our D-Bus message!");
                              return false;
                          });
}

// Writes the members in order as one struct. Their types may differ, so unlike an array there is
// no comparison between them.
bool DBusHelper::addVariantStructToDbusMessage(DBusMessageIter* container, Variant* node) {
    if (node == nullptr) {
        log()->logError("The parameter data provided to add a struct to our D-Bus message was NULL!");
        return false;
    }
    if (container == nullptr) {
        log()->logError("The D-Bus message structure provided to add our struct to was NULL!");
        return false;
    }
    if (!node->isStruct()) {
        log()->logError("The variant provided to add a struct to our D-Bus message, wasn't a struct!?");
        return false;
    }
    // Worked out only for the check below and the path entry; the container itself is opened with
    // a null signature.
    std::string signature = getDBusSignatureFromVariant(node);
    if (signature.empty()) {
        log()->logError(
            "Unable to determine the D-Bus signature for the struct that we were attempting to add to a D-Bus message!");
        return false;
    }
    // A struct without members, or with a member that has no complete type,
    // would make libdbus abort.
    if (!isCompleteType(signature) || containerKinds.size() >= kMaximumNesting) {
        log()->logError("Unable to create a D-Bus struct container to send!  Its signature isn't a valid D-Bus type.");
        return false;
    }
    addPath("{struct " + signature + "}");
    return writeContainer(container, DBUS_TYPE_STRUCT, nullptr, "Unable to create a D-Bus struct container to send!",
                          "Unable to close the D-Bus struct container to send!", [&](DBusMessageIter* sub) {
                              return writeItems(sub, node->getStructLength(),
                                                [&](unsigned int index) { return node->getFromStructIndex(index); },
                                                "struct");
                          });
}

// Writes an array whose element type is taken from its first child. An array without elements is
// refused, because the tree holds nothing that would give the element type D-Bus demands.
bool DBusHelper::addVariantArrayToDbusMessage(DBusMessageIter* container, Variant* node) {
    if (node == nullptr) {
        log()->logError("The parameter data provided to add an array to our D-Bus message was NULL!");
        return false;
    }
    if (container == nullptr) {
        log()->logError("The D-Bus message structure provided to add our array to was NULL!");
        return false;
    }
    if (!node->isArray()) {
        log()->logError("The variant provided to add an array to our D-Bus message, wasn't an array!?");
        return false;
    }
    addPath("{array}");
    std::string element = getDBusSignatureFromVariant(node->getFromArrayIndex(0));
    if (element.empty()) {
        log()->logError(
            "Unable to determine the D-Bus signature for the array that we were attempting to add to a D-Bus message!");
        return false;
    }
    // The "a" belongs to the test: a dictionary entry such as "{sv}" is not a complete type by
    // itself, but "a{sv}" is. Testing the element alone would refuse every dictionary.
    if (!isCompleteType("a" + element) || containerKinds.size() >= kMaximumNesting) {
        log()->logError("Unable to create a D-Bus array container to send!  Its signature isn't a valid D-Bus type.");
        return false;
    }
    // Every element must have the type the container was opened with.
    for (unsigned int index = 1; index < node->getArrayLength(); ++index) {
        Variant* child = node->getFromArrayIndex(index);
        // Compares full signatures before anything is opened. With "s" first and a uint32 at index
        // 2 the whole array is refused, naming item 2. Wrapped in variants both would be "v" and
        // pass. Each child's subtree is walked for this, and walked again when it is written.
        if (child == nullptr || getDBusSignatureFromVariant(child) != element) {
            log()->logError("Unable to add array item " + std::to_string(index) +
                            " to our D-Bus message array!  Its type differs from the first item's.");
            return false;
        }
    }
    return writeContainer(container, DBUS_TYPE_ARRAY, element.c_str(), "Unable to create a D-Bus array container to send!",
                          "Unable to close the D-Bus array container to send!", [&](DBusMessageIter* sub) {
                              return writeItems(sub, node->getArrayLength(),
                                                [&](unsigned int index) { return node->getFromArrayIndex(index); },
                                                "array");
                          });
}

// Writes a single key and value pair. A dictionary with several keys is an array of such nodes, so
// this is normally reached through addVariantArrayToDbusMessage.
bool DBusHelper::addVariantStringKeyedDictionaryToDbusMessage(DBusMessageIter* container, Variant* node) {
    if (node == nullptr) {
        log()->logError("The variant for the string keyed dictionary to add to our D-Bus message was NULL!");
        return false;
    }
    if (container == nullptr) {
        log()->logError("The structure that contains our D-Bus message was NULL!");
        return false;
    }
    if (!node->isStringKeyedDictionary()) {
        log()->logError("Unknown variant type data while trying to add the variant data to a D-Bus message!");
        return false;
    }
    const std::string key = node->getString();
    addPath("Dictionary : " + key);
    // Used only to refuse an entry whose value is missing or has no type before a container is
    // opened; the signature is not passed on, as libdbus takes none for an entry.
    std::string signature = getDBusSignatureFromVariant(node);
    if (signature.empty()) {
        log()->logError("Unable to determine the signature for the D-Bus container for our string keyed dictionary!");
        return false;
    }
    // D-Bus allows an entry only as the element of an array.
    if (containerKinds.empty() || containerKinds.back() != DBUS_TYPE_ARRAY || containerKinds.size() >= kMaximumNesting) {
        log()->logError("Unable to add a keyed dictionary container to our D-Bus message!  A dictionary entry can "
                        "only be sent inside an array.");
        return false;
    }
    // The value gets its own check when it is routed, but the key is written directly below and so
    // has to be checked here.
    if (!dbus_validate_utf8(key.c_str(), nullptr)) {
        log()->logError("Unable to add the string portion of our string keyed dictionary entry to the D-Bus message!  "
                        "The key isn't valid UTF-8.");
        return false;
    }
    return writeContainer(
        container, DBUS_TYPE_DICT_ENTRY, nullptr, "Unable to add a keyed dictionary container to our D-Bus message!",
        "Unable to close the string keyed dictionary D-Bus container!", [&](DBusMessageIter* sub) {
            std::unique_ptr<char, decltype(&free)> copy(strdup(key.c_str()), &free);
            const char* keyText = copy.get();
            // The null test must stay first: if the copy failed, keyText is null as well and must
            // not reach libdbus.
            if (!copy || !dbus_message_iter_append_basic(sub, DBUS_TYPE_STRING, &keyText)) {
                log()->logError(
                    "Unable to add the string portion of our string keyed dictionary entry to the D-Bus message!");
                return false;
            }
            // An entry takes exactly two items, the key first. The value goes through the router,
            // so it may itself be an array or a variant.
            return routeVariantForParameterCreation(sub, node->getDictionary());
        });
}

}  // namespace nrv
