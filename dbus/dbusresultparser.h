// Turns one argument of a received D-Bus message into a value tree.
#pragma once

#include <dbus/dbus.h>

#include <string>
#include <vector>

namespace nrv {

class RuntimeData;
class Variant;

// One parser per message. Received values become nodes as follows: y b n q i
// u x t d s o become byte, bool, int16, uint16, int32, uint32, int64, uint64,
// double and string nodes (an object path is a string); arrays and structs
// become array nodes; a variant a variant node; a dictionary entry a
// string-keyed entry (keys must be s or o). What the tree cannot hold
// (signature, file descriptor, unknown codes) is skipped as a null node with
// a debug line, and a dictionary entry with such a value as a whole, so that
// the rest of the reply is still read.
//
// Only the shape of the value reaches the log, never a value: replies carry
// settings dictionaries with passwords and keys in them.
class DBusResultParser {
public:
    explicit DBusResultParser(RuntimeData* runtimeData);
    ~DBusResultParser();

    DBusResultParser(const DBusResultParser&) = delete;
    DBusResultParser& operator=(const DBusResultParser&) = delete;

    // The tree of the argument the iterator stands on, owned by the caller;
    // null on failure. The iterator is not advanced.
    Variant* parse(DBusMessageIter* iter);

    bool routeDBusMessageForProcessing(DBusMessageIter* iter, Variant** out);

    bool processByteResult(DBusMessageIter* iter, Variant** out);
    bool processBooleanResult(DBusMessageIter* iter, Variant** out);
    bool processInt32Result(DBusMessageIter* iter, Variant** out);
    bool processUInt32Result(DBusMessageIter* iter, Variant** out);
    bool processUInt64Result(DBusMessageIter* iter, Variant** out);
    bool processStringResult(DBusMessageIter* iter, Variant** out);
    bool processArrayResult(DBusMessageIter* iter, Variant** out);
    bool processStructResult(DBusMessageIter* iter, Variant** out);
    bool processVariantResult(DBusMessageIter* iter, Variant** out);
    bool processDictionaryResult(DBusMessageIter* iter, Variant** out);
    bool processInt16Result(DBusMessageIter* iter, Variant** out);
    bool processUInt16Result(DBusMessageIter* iter, Variant** out);
    bool processInt64Result(DBusMessageIter* iter, Variant** out);
    bool processDoubleResult(DBusMessageIter* iter, Variant** out);

    // A new entry holding a copy of the key's text and owning value; null
    // when either is missing or the key is not a string node. The key stays
    // the caller's.
    Variant* createDictionaryVariant(Variant* key, Variant* value);

    void addPath(std::string entry);
    std::string getPath();
    void removePathEntry();

private:
    // Logs the position of a leaf: its path and kind only.
    void logLeaf(const char* label);
    bool processMembers(DBusMessageIter* iter, Variant* container);

    std::vector<std::string> path;
    [[maybe_unused]] RuntimeData* runtimeData;  // not owned, not used
};

}  // namespace nrv
