// Builds one D-Bus method call at a time and sends it.
#pragma once

#include <dbus/dbus.h>

#include <functional>
#include <string>
#include <vector>

#include "dbus/dbushelperbase.h"

namespace nrv {

class RuntimeData;
class Variant;

// The synchronous call builder every proxy embeds. One call at a time:
// createNewMessage, the arguments in the order the remote method declares
// them, then one send operation.
//
// Every name, path and text is checked before it reaches libdbus, which would
// otherwise abort the process on invalid UTF-8 or a malformed name.
//
// A blocking call waits half its time-out and, when no reply came, sends a
// copy once more and waits the other half, but only for calls that change
// nothing on the peer (property reads, listings, look-ups: see the table in
// the source). Every other call is sent once and waits its whole time-out,
// because a second AddConnection would leave a second profile behind. A stop
// request ends the wait within a short grace, and no copy is sent after it.
class DBusHelper : public DBusHelperBase {
public:
    explicit DBusHelper(RuntimeData* runtimeData);
    ~DBusHelper() override;

    bool createNewMessage(std::string destination, std::string path, std::string interface,
                          std::string method);

    bool addStringArg(std::string text);
    bool addObjectArg(std::string path);
    bool addUint32Arg(const uint32_t* value);
    bool addInt32Arg(const int32_t* value);
    bool addBoolArg(bool value);
    bool addVariantBoolArg(bool value);
    // Appends the whole tree as one argument; the tree stays the caller's.
    bool variantParameter(Variant* tree);

    void setMessageNoReply();

    bool sendMessage();
    // On success *out holds a new array of the reply's arguments (caller
    // deletes it), or null when the reply had no arguments.
    bool sendMessageForResponse(int timeoutMs, Variant** out, bool quiet);
    bool sendMessageForStringResult(int timeoutMs, std::string& out);
    bool sendMessageForBoolResult(int timeoutMs, bool& out);
    bool sendMessageForUInt32Result(int timeoutMs, uint32_t& out);
    bool sendMessageForStringArrayResult(int timeoutMs, std::vector<std::string>& out);
    bool sendMessageForSuccessFailure(int timeoutMs);

    bool startService(std::string name, bool logAsError);
    bool targetNameExists(std::string name);

    bool freeMessage();
    bool freeResultMessage();
    void freeCachedStrings();

    // True when the call being built may be sent a second time after a
    // time-out (it changes nothing on the peer).
    bool currentCallMayBeResent() const { return resendAllowed; }
    static bool methodMayBeResent(const std::string& interface, const std::string& method);

    // The tree writer's log path.
    void addPath(std::string entry);
    std::string getPath();
    void removePathEntry();

    // The D-Bus signature of a tree; empty when none can be given.
    std::string getDBusSignatureFromVariant(Variant* node);

    bool routeVariantForParameterCreation(DBusMessageIter* container, Variant* node);
    bool addVariantStringToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantUInt32ToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantBoolToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantByteToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantUint64ToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantInt32ToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantStructToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantArrayToDbusMessage(DBusMessageIter* container, Variant* node);
    bool addVariantStringKeyedDictionaryToDbusMessage(DBusMessageIter* container, Variant* node);

    DBusMessage* getRequest() { return request; }

private:
    // Sends message and waits up to timeoutMs for its reply on this helper's own connection,
    // in short slices that look at the stop request (after one, the call gets a short grace to
    // be answered). Null with error set on failure: NoReply when no reply came in time, as
    // libdbus's blocking call reports it.
    DBusMessage* sendAndAwaitReply(DBusMessage* message, int timeoutMs);
    // Writes a basic value after logging its position (path and kind only).
    bool appendLeaf(DBusMessageIter* container, int type, const void* value, const char* label,
                    const char* appendError);
    bool appendCachedString(int type, const std::string& text);
    // Whether an argument can be added now: a call is being built and the bus is connected.
    // kind ("string", "boolean") names the value in the line logged when not connected.
    bool readyForArgument(const char* kind);
    // Opens a container of the type in container, lets fill write its contents, then closes it
    // (abandons it when fill fails) and drops the path entry the caller added for it. The texts
    // are the lines logged when the container cannot be opened or closed.
    bool writeContainer(DBusMessageIter* container, int type, const char* signature, const char* openError,
                        const char* closeError, const std::function<bool(DBusMessageIter*)>& fill);
    // Writes count items into an open struct or array, stopping at the first one that fails;
    // kind ("struct", "array") names the container in the line logged for it.
    bool writeItems(DBusMessageIter* sub, unsigned int count, const std::function<Variant*(unsigned int)>& item,
                    const std::string& kind);

    DBusMessage* request = nullptr;
    dbus_uint32_t serial = 0;
    std::vector<std::string> path;
    std::vector<char*> cachedStrings;
    bool resendAllowed = false;
    // Kinds of the containers the writer is inside of, innermost last.
    std::vector<int> containerKinds;
};

}  // namespace nrv
