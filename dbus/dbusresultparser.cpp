/*
 * Walks a libdbus message iterator depth first and builds a matching tree of Variant nodes. The
 * router looks at the type code under the iterator and picks a handler. Basic values become
 * leaves, while containers recurse on an iterator of their own and send each member back through
 * the router. A shared stack of path entries follows the descent and serves only the log: a
 * handler pushes its entry before descending and pops it once it has succeeded. A failure deep in
 * the tree travels up as false and ends the whole parse.
 */
#include "dbus/dbusresultparser.h"

#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// A node holding the basic value the iterator stands on, as D-Bus type T.
template <typename T, typename Value>
Variant* leafNode(DBusMessageIter* iter, void (Variant::*set)(Value)) {
    // T has to be exactly the C type libdbus uses for the wire type, because
    // dbus_message_iter_get_basic writes that many bytes to the address it is given: 1 for a byte,
    // 8 for an int64. A narrower T would let it write past the variable.
    T value{};
    dbus_message_iter_get_basic(iter, &value);
    Variant* node = new Variant();
    (node->*set)(static_cast<Value>(value));
    return node;
}

}  // namespace

DBusResultParser::DBusResultParser(RuntimeData* runtime) : runtimeData(runtime) {}

DBusResultParser::~DBusResultParser() {}

Variant* DBusResultParser::parse(DBusMessageIter* iter) {
    // A parse that fails midway returns without popping its entries, so leftovers of an earlier
    // call have to be dropped here.
    path.clear();
    if (iter == nullptr) {
        log()->logError("Unable to parse a NULL message result item!");
        return nullptr;
    }
    addPath("/");
    Variant* node = nullptr;
    // A skipped argument comes back as true with a null node, so parse returns null for it just as
    // it does for a failure.
    if (!routeDBusMessageForProcessing(iter, &node)) return nullptr;
    removePathEntry();
    return node;
}

// The result tells whether the walk may go on, not whether a node was made. True with a null node
// means there was no value or it was skipped; false makes the containers above give up as well.
bool DBusResultParser::routeDBusMessageForProcessing(DBusMessageIter* iter, Variant** out) {
    if (iter == nullptr) {
        log()->logError("The DBusMessageIter data provided to routeDBusMessageForProcessing() was NULL!");
        return false;
    }
    switch (dbus_message_iter_get_arg_type(iter)) {
    case DBUS_TYPE_INVALID:
        *out = nullptr;
        return true;
    case DBUS_TYPE_BYTE: return processByteResult(iter, out);
    case DBUS_TYPE_BOOLEAN: return processBooleanResult(iter, out);
    case DBUS_TYPE_INT32: return processInt32Result(iter, out);
    case DBUS_TYPE_UINT32: return processUInt32Result(iter, out);
    case DBUS_TYPE_UINT64: return processUInt64Result(iter, out);
    // libdbus hands out both kinds as a pointer to characters, so one reader serves them.
    case DBUS_TYPE_STRING:
    case DBUS_TYPE_OBJECT_PATH: return processStringResult(iter, out);
    case DBUS_TYPE_ARRAY: return processArrayResult(iter, out);
    case DBUS_TYPE_STRUCT: return processStructResult(iter, out);
    case DBUS_TYPE_VARIANT: return processVariantResult(iter, out);
    case DBUS_TYPE_DICT_ENTRY: return processDictionaryResult(iter, out);
    case DBUS_TYPE_INT16: return processInt16Result(iter, out);
    case DBUS_TYPE_UINT16: return processUInt16Result(iter, out);
    case DBUS_TYPE_INT64: return processInt64Result(iter, out);
    case DBUS_TYPE_DOUBLE: return processDoubleResult(iter, out);
    case DBUS_TYPE_SIGNATURE:
        log()->logDebug("Got a signature type result. (Not handled.)");
        *out = nullptr;
        return true;
    case DBUS_TYPE_UNIX_FD:
        log()->logDebug("Got a unix FD type result. (Not handled.)");
        *out = nullptr;
        return true;
    default:
        // One value the tree cannot hold must not cost the caller the whole
        // reply (a settings dictionary with one new key in it).
        log()->logDebug("Got an unexpected/unknown type in a D-Bus result!  (Skipped.)");
        *out = nullptr;
        return true;
    }
}

// The label is on the stack only while the line is written, which keeps pushes and pops balanced
// for the leaf handlers. An int32 inside a top-level array logs "/{array}/Int32".
void DBusResultParser::logLeaf(const char* label) {
    addPath(label);
    log()->logExcessive("Parsed path : " + getPath());
    removePathEntry();
}

bool DBusResultParser::processByteResult(DBusMessageIter* iter, Variant** out) {
    logLeaf("Byte");
    *out = leafNode<unsigned char>(iter, &Variant::setByte);
    return true;
}

bool DBusResultParser::processBooleanResult(DBusMessageIter* iter, Variant** out) {
    // A D-Bus boolean is read as the 32-bit dbus_bool_t. Passing the address of a C++ bool would
    // let libdbus write past it, which is why this handler does not use leafNode with bool.
    dbus_bool_t value = FALSE;
    dbus_message_iter_get_basic(iter, &value);
    logLeaf("Boolean");
    Variant* node = new Variant();
    node->setBool(value != FALSE);
    *out = node;
    return true;
}

bool DBusResultParser::processInt32Result(DBusMessageIter* iter, Variant** out) {
    logLeaf("Int32");
    *out = leafNode<dbus_int32_t>(iter, &Variant::setInt32);
    return true;
}

bool DBusResultParser::processUInt32Result(DBusMessageIter* iter, Variant** out) {
    logLeaf("UInt32");
    *out = leafNode<dbus_uint32_t>(iter, &Variant::setUInt32);
    return true;
}

bool DBusResultParser::processUInt64Result(DBusMessageIter* iter, Variant** out) {
    logLeaf("UInt64");
    *out = leafNode<dbus_uint64_t>(iter, &Variant::setUInt64);
    return true;
}

bool DBusResultParser::processStringResult(DBusMessageIter* iter, Variant** out) {
    // libdbus stores a pointer into the message here, not a copy, so it must not be freed and is
    // valid only as long as the message.
    const char* value = nullptr;
    dbus_message_iter_get_basic(iter, &value);
    logLeaf("String");
    Variant* node = new Variant();
    node->setString(value != nullptr ? value : "");
    *out = node;
    return true;
}

// Shared by arrays and structs. The loop advances its own iterator, so the caller's stays on the
// container.
bool DBusResultParser::processMembers(DBusMessageIter* iter, Variant* container) {
    DBusMessageIter members;
    dbus_message_iter_recurse(iter, &members);
    // An empty array has no first member. Without this check the do loop would run once and add a
    // null member to it.
    if (dbus_message_iter_get_arg_type(&members) == DBUS_TYPE_INVALID) return true;
    do {
        Variant* member = nullptr;
        if (!routeDBusMessageForProcessing(&members, &member)) {
            log()->logError("Unable to parse the elements of a D-Bus array!");
            return false;
        }
        container->addToArray(member);
    } while (dbus_message_iter_next(&members));
    return true;
}

bool DBusResultParser::processArrayResult(DBusMessageIter* iter, Variant** out) {
    addPath("{array}/");
    // The smart pointer frees the container if a member fails; ownership passes to the caller only
    // at the release below.
    std::unique_ptr<Variant> node(new Variant());
    node->setEmptyArray();
    if (!processMembers(iter, node.get())) return false;
    removePathEntry();
    *out = node.release();
    return true;
}

bool DBusResultParser::processStructResult(DBusMessageIter* iter, Variant** out) {
    // The signature is allocated by libdbus and has to go back through dbus_free, so its text is
    // copied first. A struct of a string and a uint32 adds "{struct (su)}/" to the path.
    char* signature = dbus_message_iter_get_signature(iter);
    std::string text = signature != nullptr ? signature : "";
    dbus_free(signature);
    addPath("{struct " + text + "}/");
    std::unique_ptr<Variant> node(new Variant());
    node->setEmptyArray();
    if (!processMembers(iter, node.get())) return false;
    removePathEntry();
    *out = node.release();
    return true;
}

bool DBusResultParser::processVariantResult(DBusMessageIter* iter, Variant** out) {
    DBusMessageIter contained;
    // A variant holds exactly one value, so the contained iterator is routed once and never
    // advanced.
    dbus_message_iter_recurse(iter, &contained);
    std::unique_ptr<Variant> node(new Variant());
    addPath("{variant}/");
    Variant* inner = nullptr;
    if (!routeDBusMessageForProcessing(&contained, &inner)) return false;
    node->setVariant(inner);
    removePathEntry();
    *out = node.release();
    return true;
}

// An entry is read as key, then value, then a check that nothing follows. Dictionaries themselves
// arrive as arrays of such entries, so this normally runs from processMembers.
bool DBusResultParser::processDictionaryResult(DBusMessageIter* iter, Variant** out) {
    DBusMessageIter entry;
    dbus_message_iter_recurse(iter, &entry);
    Variant* rawKey = nullptr;
    if (!routeDBusMessageForProcessing(&entry, &rawKey)) {
        log()->logError("Failed to parse the key value for a dictionary!");
        return false;
    }
    std::unique_ptr<Variant> key(rawKey);
    // The key is pushed only after it was parsed, so its own leaf logs as "/{array}/String". With
    // key "mtu" and a variant holding a uint32, the value then logs as "/{array}/Dictionary :
    // mtu/{variant}/UInt32". Key texts therefore reach the log.
    addPath("Dictionary : " + (key ? key->getString() : std::string()) + "/");
    if (!dbus_message_iter_next(&entry)) {
        log()->logError(
            "Invalid dictionary data was returned from D-Bus!  There should be an even number of values, "
            "but there wasn't!");
        return false;
    }
    Variant* rawValue = nullptr;
    if (!routeDBusMessageForProcessing(&entry, &rawValue)) {
        log()->logError("Failed to parse the value portion of a dictionary entry.");
        return false;
    }
    if (rawValue == nullptr) {
        // A value the tree cannot hold: the entry is left out of its
        // dictionary, the rest of the reply stands.
        log()->logDebug("Skipped the dictionary entry at " + getPath() + ": its value cannot be held.");
        removePathEntry();
        *out = nullptr;
        return true;
    }
    std::unique_ptr<Variant> value(rawValue);
    // The value keeps its own smart pointer until the entry exists. If the key is refused, both
    // are freed on return; releasing the value before this call would leak it, and not releasing
    // it afterwards would delete it twice.
    std::unique_ptr<Variant> node(createDictionaryVariant(key.get(), value.get()));
    if (!node) {
        log()->logError("Unable to create a dictionary variant in memory!");
        return false;
    }
    value.release();  // now owned by the entry
    if (dbus_message_iter_next(&entry)) {
        log()->logError("There were extra values in the dictionary entry!!");
        return false;
    }
    removePathEntry();
    *out = node.release();
    return true;
}

bool DBusResultParser::processInt16Result(DBusMessageIter* iter, Variant** out) {
    logLeaf("Int16");
    *out = leafNode<dbus_int16_t>(iter, &Variant::setInt16);
    return true;
}

bool DBusResultParser::processUInt16Result(DBusMessageIter* iter, Variant** out) {
    logLeaf("UInt16");
    *out = leafNode<dbus_uint16_t>(iter, &Variant::setUInt16);
    return true;
}

bool DBusResultParser::processInt64Result(DBusMessageIter* iter, Variant** out) {
    logLeaf("Int64");
    *out = leafNode<dbus_int64_t>(iter, &Variant::setInt64);
    return true;
}

bool DBusResultParser::processDoubleResult(DBusMessageIter* iter, Variant** out) {
    logLeaf("Double");
    *out = leafNode<double>(iter, &Variant::setDouble);
    return true;
}

// Takes over the value only on success. On each null return it is untouched, and the caller still
// has to free it.
Variant* DBusResultParser::createDictionaryVariant(Variant* key, Variant* value) {
    if (key == nullptr) {
        log()->logError("No key variant was provided while trying to build a dictionary variant!");
        return nullptr;
    }
    if (value == nullptr) {
        log()->logError("No value variant was provided while trying to build a dictionary variant!");
        return nullptr;
    }
    if (!key->isString()) {
        log()->logError("Unsupported key type of '" + key->getTypeAsString() + "'!");
        return nullptr;
    }
    Variant* entry = new Variant();
    entry->setStringKeyedDictionary(key->getString(), value);
    return entry;
}

void DBusResultParser::addPath(std::string entry) { path.push_back(entry); }

// Entries are joined without a separator, so container entries bring their own trailing slash.
std::string DBusResultParser::getPath() {
    std::string joined;
    for (const std::string& entry : path) joined += entry;
    return joined;
}

void DBusResultParser::removePathEntry() {
    // pop_back on an empty vector is undefined behaviour, so a surplus removal does nothing.
    if (!path.empty()) path.pop_back();
}

}  // namespace nrv
