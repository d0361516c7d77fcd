/*
 * Reads and writes GConf keys through D-Bus calls to one database object on the session bus. Each
 * call starts in startCall, which checks the service, creates the message and adds the string
 * arguments; the calling method adds what else is needed and sends it. Typed reads go through
 * lookUpTyped, which unwraps the reply down to a type number and payload. Typed writes build the
 * same shape as a tree and hand it to setValue. Messages are built up in the inherited dbusHelper,
 * so one call has to be finished before the next begins, and the database path must be set before
 * the first.
 */
#include "proxy/gconfdatabasehelper.h"

#include <clocale>
#include <memory>

#include "dbus/variant.h"
#include "proxy/gconfserverhelper.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// Thirty seconds, passed to each send in this class, so a method here can block its thread for
// that long when the service does not answer.
constexpr int kCallTimeoutMs = 30000;
// Element type inside a list payload, the same number as TYPE_STRING. It sits one level below the
// outer TYPE_LIST, and both the list builder and getStringArray depend on it.
constexpr int kStringList = 1;
// Members of a LookupExtended entry: key, value, schema-name-set flag, schema name, is-default
// flag, is-writable flag.
constexpr unsigned int kEntryMembers = 6;
// Zero-based, so this is the second member of the entry, right after the key.
constexpr unsigned int kEntryValue = 1;

// Returns a bare pointer. The builders below hand it straight to a parent node and do not delete
// it themselves.
Variant* int32Node(int value) {
    Variant* node = new Variant();
    node->setInt32(value);
    return node;
}

// The line for a key that holds another GConf type than the read expects.
std::string wrongTypeLine(const std::string& key, const char* kind, int type) {
    // The number printed is the GConf type that was found, not the content of the key: reading an
    // integer key as a string ends in '2'.
    return "The first leaf value of the inner array indicated that the key '" + key + "' wasn't " + kind +
           " type!  (The value is '" + StringTools::fromInt(type) + "')";
}

}  // namespace

// Sets the service and interface for the calls of this class but leaves the object path to
// setDatabasePath, because the path is only known once the server has returned it.
GConfDatabaseHelper::GConfDatabaseHelper(RuntimeData* runtimeData) : DBusCallerHelperBase(runtimeData, nullptr) {
    serviceName = "org.gnome.GConf";
    dbusInterface = "org.gnome.GConf.Database";
    // A null second argument only asks for the current locale and changes nothing. The result is
    // copied into mLocale because a later setlocale call may overwrite the returned buffer; a
    // locale changed after construction is therefore not noticed here.
    const char* locale = setlocale(LC_CTYPE, nullptr);
    if (locale == nullptr) {
        log()->logError("Unable to determine the locale for this machine!!  GConf D-Bus calls will probably return "
                        "empty values!");
    } else {
        mLocale = locale;
    }
}

GConfDatabaseHelper::~GConfDatabaseHelper() = default;

void GConfDatabaseHelper::setDatabasePath(std::string path) { objectPath = path; }

// Typed reads and writes ask this first and startCall asks it again. The early check lets a typed
// write give up before it builds a value tree and without logging its own failure line.
bool GConfDatabaseHelper::checkGConfServiceRunning() {
    return GConfServerHelper::ensureServiceRunning(*this, mServiceRunning);
}

// Leaves a message ready in dbusHelper but does not send it. A caller that gets false must not
// send, since the message may be absent or lack arguments.
bool GConfDatabaseHelper::startCall(const char* method, const char* createError,
                                    std::initializer_list<StringArgument> arguments) {
    if (!checkGConfServiceRunning()) return false;
    if (!buildSessionDBusMessage(method)) {
        log()->logError(createError);
        return false;
    }
    // D-Bus arguments are positional, so the order of the list is the order in which the GConf
    // method receives them. Arguments that are not strings can only follow these.
    for (const StringArgument& argument : arguments) {
        if (!dbusHelper.addStringArg(argument.value)) {
            log()->logError(argument.error);
            return false;
        }
    }
    return true;
}

// ---- Raw database calls ----

bool GConfDatabaseHelper::lookupExtended(std::string key, bool useSchemaDefault, Variant** out) {
    if (!startCall("LookupExtended", "Failed to create a D-Bus message to do a database extended lookup!",
                   {{key, "Unable to add the key parameter to the database extended lookup command!"},
                    {mLocale, "Unable to add the locale parameter to the database extended lookup command!"}})) {
        return false;
    }
    // The method takes key, locale and then this flag, so the flag has to be added after startCall
    // has added the two strings.
    if (!dbusHelper.addBoolArg(useSchemaDefault)) {
        log()->logError("Unable to add the 'use schema default' parameter to the database extended lookup command!");
        return false;
    }
    return dbusHelper.sendMessageForResponse(kCallTimeoutMs, out, false);
}

// The && keeps a message that could not be completed from being sent. The calls below that need
// only string arguments use the same form.
bool GConfDatabaseHelper::lookupDefault(std::string key, Variant** out) {
    return startCall("LookupDefault", "Failed to create a D-Bus message to do a database default lookup!",
                     {{key, "Unable to add the key parameter to the database default lookup command!"},
                      {mLocale, "Unable to add the locale parameter to the database default lookup command!"}}) &&
           dbusHelper.sendMessageForResponse(kCallTimeoutMs, out, false);
}

bool GConfDatabaseHelper::set(std::string key, Variant* value) {
    if (!startCall("Set", "Unable to create a D-Bus message to call the GConf 'set' method!",
                   {{key, "Unable to add the key to set to our GConf 'set' call!"}})) {
        return false;
    }
    // Added after startCall because Set expects the key first and the value second.
    if (!dbusHelper.variantParameter(value)) {
        log()->logError("Unable to add the value to set to our GConf 'set' call!");
        return false;
    }
    return dbusHelper.sendMessageForSuccessFailure(kCallTimeoutMs);
}

bool GConfDatabaseHelper::unset(std::string key) {
    // The empty locale unsets the value of every locale.
    return startCall("UnSet", "Unable to create a D-Bus message to call the GConf 'unset' method!",
                     {{key, "Unable to add the key to set to our GConf 'unset' call!"},
                      {"", "Unable to add the locale to our GConf 'unset' call!"}}) &&
           dbusHelper.sendMessageForSuccessFailure(kCallTimeoutMs);
}

// The return value tells whether the call worked, and exists carries the answer. A missing
// directory is thus a successful call with exists false.
bool GConfDatabaseHelper::dirExists(std::string directory, bool& exists) {
    return startCall("DirExists", "Unable to create a D-Bus message to call the GConf 'DirExists' method!",
                     {{directory, "Unable to add the key to set to our GConf 'DirExists' call!"}}) &&
           dbusHelper.sendMessageForBoolResult(kCallTimeoutMs, exists);
}

bool GConfDatabaseHelper::allEntries(std::string directory, Variant** out) {
    return startCall("AllEntries", "Failed to create a D-Bus message to get all entries from the database!",
                     {{directory, "Failed to add the base path to the request to get all entries in the database!"},
                      {mLocale, "Failed to add the locale to the request to get all entries in the database!"}}) &&
           dbusHelper.sendMessageForResponse(kCallTimeoutMs, out, false);
}

bool GConfDatabaseHelper::allDirs(std::string directory, std::vector<std::string>& directories) {
    return startCall("AllDirs", "Failed to create a D-Bus message to get all directories from the database!",
                     {{directory,
                       "Failed to add the base path to the request to get all directories in the database!"}}) &&
           dbusHelper.sendMessageForStringArrayResult(kCallTimeoutMs, directories);
}

bool GConfDatabaseHelper::setSchema(std::string key, std::string schemaKey) {
    return startCall("SetSchema", "Failed to create a D-Bus message to set the schema for a database key!",
                     {{key, "Failed to add the key to the request to set the schema for a database key!"},
                      {schemaKey, "Failed to add the schema path to the request to set the schema for a database key!"}}) &&
           dbusHelper.sendMessageForSuccessFailure(kCallTimeoutMs);
}

// The method takes no arguments, hence the empty list. It is a hint to the GConf server that this
// is a good moment to write its data out, not a request to change a key.
bool GConfDatabaseHelper::suggestSync() {
    return startCall("SuggestSync", "Failed to create a D-Bus message to suggest that GConf sync the database!", {}) &&
           dbusHelper.sendMessageForSuccessFailure(kCallTimeoutMs);
}

// ---- Value builders ----

bool GConfDatabaseHelper::buildGConfTypeVariant(int type, Variant** out) {
    // This check also covers the typed builders: they call this method first and return on false,
    // so they can dereference out afterwards without testing it again.
    if (out == nullptr) return false;
    Variant* value = new Variant();
    // The type number has to be the first member, as the typed builders append the payload behind
    // it and lookUpTyped reads the type from index 0.
    value->addToStruct(int32Node(type));
    *out = value;
    return true;
}

// For 8080 the tree becomes (2, 8080): the type first, then the payload.
bool GConfDatabaseHelper::buildGConfIntegerVariant(int value, Variant** out) {
    if (!buildGConfTypeVariant(TYPE_INT, out)) return false;
    (*out)->addToStruct(int32Node(value));
    return true;
}

bool GConfDatabaseHelper::buildGConfStringVariant(std::string value, Variant** out) {
    if (!buildGConfTypeVariant(TYPE_STRING, out)) return false;
    Variant* text = new Variant();
    text->setString(value);
    (*out)->addToStruct(text);
    return true;
}

bool GConfDatabaseHelper::buildGConfBooleanVariant(bool value, Variant** out) {
    if (!buildGConfTypeVariant(TYPE_BOOL, out)) return false;
    Variant* flag = new Variant();
    flag->setBool(value);
    (*out)->addToStruct(flag);
    return true;
}

// The payload of a list is itself a struct of element type and array, so {"a", "b"} becomes (6,
// (1, ["a", "b"])).
bool GConfDatabaseHelper::buildGConfStringArrayVariant(std::vector<std::string> values, Variant** out) {
    if (!buildGConfTypeVariant(TYPE_LIST, out)) return false;
    Variant* items = new Variant();
    // With no values the loop below adds nothing, so the node has to be marked as an array here;
    // otherwise it would carry no content at all.
    if (values.empty()) items->setEmptyArray();
    for (const std::string& value : values) {
        Variant* text = new Variant();
        text->setString(value);
        items->addToArray(text);
    }
    Variant* list = new Variant();
    list->addToStruct(int32Node(kStringList));
    list->addToStruct(items);
    (*out)->addToStruct(list);
    return true;
}

// ---- Typed reads ----

Variant* GConfDatabaseHelper::getInnerValueArrayFromExtendedLookup(Variant* reply) {
    // The returned node is a part of reply and lives only as long as reply does. Each null result
    // here means a failed read, not an unset key.
    Variant* entry = validateAndGetInnerValue(reply);
    if (entry == nullptr) return nullptr;
    if (!entry->isArray()) {
        log()->logError("The inner data wasn't an array!");
        return nullptr;
    }
    // Checking the member count first guarantees that the index used below exists.
    if (entry->getArrayLength() != kEntryMembers) {
        log()->logError("Expected the inner array to have 6 elements, but it didn't!");
        return nullptr;
    }
    Variant* value = entry->getFromArrayIndex(kEntryValue);
    if (value == nullptr) {
        log()->logError("The inner data at index 1 was NULL!");
        return nullptr;
    }
    return value;
}

// The caller has to keep tree alive while it uses value, which points into it. That is why the
// typed reads declare both as locals and copy the payload out before they return.
bool GConfDatabaseHelper::lookUpTyped(const std::string& key, std::unique_ptr<Variant>& tree, int& type,
                                      Variant*& value) {
    if (!checkGConfServiceRunning()) return false;
    Variant* reply = nullptr;
    // True asks GConf to answer with the schema's default when the key has no value of its own, so
    // type 0 is left for keys that have neither.
    const bool found = lookupExtended(key, true, &reply);
    // Taken over before found is tested, so that a reply handed out by a failing call is freed as
    // well.
    tree.reset(reply);
    if (!found) {
        log()->logError("Unable to look up the key/path : " + key);
        return false;
    }
    value = getInnerValueArrayFromExtendedLookup(tree.get());
    if (value == nullptr) return false;
    // A value is received as an array of its members; the first is the type number.
    if (!value->isArray() || value->getArrayLength() == 0) {
        log()->logError("The value of the key '" + key + "' wasn't a GConf value!");
        return false;
    }
    return getInt32FromVariantResult(value->getFromArrayIndex(0), type);
}

bool GConfDatabaseHelper::getInteger(std::string key, int& value) {
    std::unique_ptr<Variant> tree;
    int type = TYPE_INVALID;
    Variant* node = nullptr;
    if (!lookUpTyped(key, tree, type, node)) return false;
    // An unset key counts as a successful read and yields -1, so a caller cannot tell it from a
    // stored -1.
    if (type == TYPE_INVALID) {
        log()->logDebug("No integer value was returned.");
        value = -1;
        return true;
    }
    if (type != TYPE_INT) {
        log()->logError(wrongTypeLine(key, "an integer", type));
        return false;
    }
    return getInt32FromVariantResult(node->getFromArrayIndex(1), value);
}

bool GConfDatabaseHelper::getString(std::string key, std::string& value) {
    std::unique_ptr<Variant> tree;
    int type = TYPE_INVALID;
    Variant* node = nullptr;
    if (!lookUpTyped(key, tree, type, node)) return false;
    // An unset key succeeds with an empty string, which looks the same to the caller as a stored
    // empty string.
    if (type == TYPE_INVALID) {
        log()->logDebug("The key '" + key + "' is currently unset.");
        value.clear();
        return true;
    }
    if (type != TYPE_STRING) {
        log()->logError(wrongTypeLine(key, "a string", type));
        return false;
    }
    return getStringFromVariantResult(node->getFromArrayIndex(1), value);
}

bool GConfDatabaseHelper::getBoolean(std::string key, bool& value) {
    std::unique_ptr<Variant> tree;
    int type = TYPE_INVALID;
    Variant* node = nullptr;
    if (!lookUpTyped(key, tree, type, node)) return false;
    // An unset key ends here too, since type 0 is not 4: the read fails and value stays as the
    // caller set it.
    if (type != TYPE_BOOL) {
        log()->logError(wrongTypeLine(key, "a boolean", type));
        return false;
    }
    return getBooleanFromVariantResult(node->getFromArrayIndex(1), value);
}

bool GConfDatabaseHelper::getStringArray(std::string key, std::vector<std::string>& values) {
    // Clears what the caller passed in before anything can fail, so old entries never mix with the
    // ones read.
    values.clear();
    std::unique_ptr<Variant> tree;
    int type = TYPE_INVALID;
    Variant* node = nullptr;
    if (!lookUpTyped(key, tree, type, node)) return false;
    if (type == TYPE_INVALID) {
        log()->logDebug("There were no entries returned in the list.");
        return true;
    }
    if (type != TYPE_LIST) {
        log()->logError(wrongTypeLine(key, "an array", type));
        return false;
    }
    // Index 1 holds the list payload, for example (1, ["a", "b"]) received as an array of two
    // members.
    Variant* list = node->getFromArrayIndex(1);
    if (list == nullptr || !list->isArray()) {
        log()->logError("Unable to get the inner string array from the returned variant!");
        return false;
    }
    // The outer type only says that this is a list. A list of integers passes that test with 6 and
    // is turned away here because its element type is 2.
    int listType = 0;
    if (!getInt32FromVariantResult(list->getFromArrayIndex(0), listType)) return false;
    if (listType != kStringList) {
        log()->logError("The second leaf value of the inner array indicated that the key '" + key +
                        "' wasn't an array of strings!  (The value is '" + StringTools::fromInt(listType) + "')");
        return false;
    }
    Variant* items = list->getFromArrayIndex(1);
    if (items == nullptr || !items->isArray()) {
        log()->logError("Unable to get the actual string array from the returned variant!");
        return false;
    }
    // An empty list skips the loop and still succeeds, giving the same result as an unset key.
    if (!items->isEmptyArray()) {
        for (unsigned int i = 0; i < items->getArrayLength(); ++i) {
            log()->logDebug("Reading array index " + StringTools::fromInt(static_cast<int>(i)));
            Variant* item = items->getFromArrayIndex(i);
            if (item == nullptr) {
                log()->logError("The element at array index " + StringTools::fromInt(static_cast<int>(i)) +
                                " contained a NULL value!");
                return false;
            }
            // One bad element fails the whole read. If the third of three is not a string, values
            // already holds the first two, so callers must check the result before using it.
            if (!item->isString()) {
                log()->logError("The array element at index " + StringTools::fromInt(static_cast<int>(i)) +
                                " wasn't a string!?");
                return false;
            }
            values.push_back(item->getString());
        }
    }
    log()->logDebug("Read " + StringTools::fromSizet(values.size()) + " string values from the resulting array.");
    return true;
}

// ---- Typed writes ----

bool GConfDatabaseHelper::setValue(const std::string& key, Variant* value) {
    // Takes ownership of value and frees it whether or not set succeeds, because set leaves the
    // tree with its caller. The typed writers must not touch their tree after this call.
    std::unique_ptr<Variant> owned(value);
    return set(key, owned.get());
}

bool GConfDatabaseHelper::setInteger(std::string key, int value) {
    if (!checkGConfServiceRunning()) return false;
    Variant* tree = nullptr;
    // The && runs the builder first, so tree is filled before it is passed on. A failed build and
    // a failed call both end in the log line below.
    if (buildGConfIntegerVariant(value, &tree) && setValue(key, tree)) return true;
    log()->logError("Failed to set the integer value '" + StringTools::fromInt(value) + "' for the key : " + key);
    return false;
}

bool GConfDatabaseHelper::setString(std::string key, std::string value) {
    if (!checkGConfServiceRunning()) return false;
    Variant* tree = nullptr;
    if (buildGConfStringVariant(value, &tree) && setValue(key, tree)) return true;
    log()->logError("Failed to set the string value for the key : " + key);
    return false;
}

bool GConfDatabaseHelper::setBoolean(std::string key, bool value) {
    if (!checkGConfServiceRunning()) return false;
    Variant* tree = nullptr;
    if (buildGConfBooleanVariant(value, &tree) && setValue(key, tree)) return true;
    log()->logError("Failed to set the boolean value '" + StringTools::stringFromBool(value) + "' for the key : " +
                    key);
    return false;
}

bool GConfDatabaseHelper::setStringArray(std::string key, std::vector<std::string> values) {
    if (!checkGConfServiceRunning()) return false;
    Variant* tree = nullptr;
    if (buildGConfStringArrayVariant(values, &tree) && setValue(key, tree)) return true;
    // Only the key is logged, so the strings themselves do not show up in this line.
    log()->logError("Failed to set the string array for the key : " + key);
    return false;
}

}  // namespace nrv
