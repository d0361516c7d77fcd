/*
 * Gives D-Bus proxy classes their property access, method call building and signal subscriptions
 * for one remote object, described by serviceName, objectPath and dbusInterface. Property readers
 * come in levels: the short form fills in objectPath, the middle form dbusInterface, and the full
 * form names everything and goes through readScalarProperty or readListProperty to
 * getPropertyFromSystemBus. A call is built step by step in the one dbusHelper (connect, create
 * the message, add arguments, send), so two calls on the same proxy must not be interleaved.
 * Signals take another route: the session's shared event listener delivers them, and the handles
 * kept in subscriptions bind them to this object's life.
 */
#include "dbus/dbuscallerhelperbase.h"

#include <memory>

#include "dbus/dbuseventlistener.h"
#include "dbus/variant.h"
#include "os/osconfigurationbase.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

bool isEmpty(const std::string& text) { return StringTools::stringIsEmpty(text); }

// Property calls always go to this service, whereas method calls and signal subscriptions use the
// proxy's own serviceName.
constexpr const char* kPropertyService = "org.freedesktop.NetworkManager";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
// A property read can hold up its calling thread for as long as this, ten seconds, when no answer
// comes.
constexpr int kPropertyTimeoutMs = 10000;

// The one listener of a run belongs to the session's platform configuration
// object, so every proxy of the session shares its connection and thread.
DBusEventListener* listenerOfSession(RuntimeData* runtime) {
    // Dereferences runtime at once, so the caller must have ruled out null. A missing
    // configuration object is tolerated and gives no listener.
    OsConfigurationBase* configuration = runtime->getOsConfigurationObject();
    return configuration != nullptr ? configuration->getDBusEventListener() : nullptr;
}

}  // namespace

// Log lines for the checks in readScalarProperty. They let the typed readers share one set of
// checks and still report in their own words.
struct DBusCallerHelperBase::ScalarTexts {
    const char* notArray;
    const char* notOne;      // may end with the count
    bool notOneWithCount;
    const char* nullElement;
    const char* wrongKind;
};

// A missing runtime or listener is logged but does not stop construction. The object then has no
// event listener, and addListener and removeListener answer false.
DBusCallerHelperBase::DBusCallerHelperBase(RuntimeData* runtime)
    : dbusHelper(runtime), runtimeData(runtime) {
    eventListener = runtime != nullptr ? listenerOfSession(runtime) : nullptr;
    if (eventListener == nullptr) {
        log()->logError("Unable to get our D-Bus event listener object!  One of the core objects was NULL!");
    }
}

// Takes a listener chosen by the caller instead of the session's. The destructor does not delete
// it, so it stays the caller's and must outlive the subscriptions held here. Null is accepted
// without a log line; addListener reports it when it is needed.
DBusCallerHelperBase::DBusCallerHelperBase(RuntimeData* runtime, DBusEventListener* listener)
    : dbusHelper(runtime), eventListener(listener), runtimeData(runtime) {}

// Subscriptions go first, so that callbacks are cut off before the rest of the proxy is taken
// down. Only the call connection is closed here; the event listener is shared with other proxies
// and keeps running.
DBusCallerHelperBase::~DBusCallerHelperBase() {
    removeAllListeners();
    if (dbusHelper.connected() && !dbusHelper.disconnect()) log()->logError("Failed to disconnect from D-Bus!");
}

// dbusHelper is on one bus at a time. Being on the system bus already is enough; a session bus
// connection must be closed before the new one is opened, and if that fails nothing is connected
// anew. Switching back and forth therefore costs a reconnect each time.
bool DBusCallerHelperBase::areConnectedToSystemBus() {
    if (dbusHelper.connectedToSystemBus()) return true;
    if (dbusHelper.connectedToSessionBus() && !dbusHelper.disconnect()) {
        log()->logError("Unable to disconnect from the current D-Bus connection!");
        return false;
    }
    return dbusHelper.connect(false);
}

// Mirror image of areConnectedToSystemBus; the argument of connect selects the bus, true for
// session and false for system.
bool DBusCallerHelperBase::areConnectedToSessionBus() {
    if (dbusHelper.connectedToSessionBus()) return true;
    if (dbusHelper.connectedToSystemBus() && !dbusHelper.disconnect()) {
        log()->logError("Unable to disconnect from the current D-Bus connection!");
        return false;
    }
    return dbusHelper.connect(true);
}

bool DBusCallerHelperBase::areConnected(bool session) {
    return session ? areConnectedToSessionBus() : areConnectedToSystemBus();
}

// ---- Property reads ----

// Checks the names and builds Properties.Get or Set up to the property name;
// reads and writes share these steps and their log lines.
bool DBusCallerHelperBase::startPropertyCall(const std::string& path, const std::string& interface,
                                             const std::string& property, const char* method) {
    if (isEmpty(path)) {
        log()->logError("No interface path was provided while trying to read a system property from D-Bus!");
        return false;
    }
    if (isEmpty(interface)) {
        log()->logError("No object name was provided while trying to read a system property from D-Bus!");
        return false;
    }
    if (isEmpty(property)) {
        log()->logError("No property name was provided while trying to read a system property from D-Bus!");
        return false;
    }
    if (!areConnected(false)) {
        log()->logError("Unable to connect to the system bus while attempting to get network information!");
        return false;
    }
    // The message is addressed to the standard properties interface. The interface that owns the
    // property travels as an argument instead, which is why path, owner and property are all
    // checked above.
    if (!dbusHelper.createNewMessage(kPropertyService, path, kPropertiesInterface, method)) {
        log()->logError("Unable to create the D-Bus command needed to query the network information!");
        return false;
    }
    // Properties.Get and Set expect the owning interface first and the property name second. Set
    // needs the value as a third argument, which setBoolPropertyToSystemBus adds after this method
    // has returned.
    if (!dbusHelper.addStringArg(interface)) {
        log()->logError("Unable to add a string to our D-Bus system property request!");
        return false;
    }
    if (!dbusHelper.addStringArg(property)) {
        log()->logError("Unable to add a property name string to our D-Bus system property request!");
        return false;
    }
    return true;
}

// On success the reply belongs to the caller, who must delete it; on failure *out is left as it
// was. The reply is the whole answer with its argument list, not the bare property value, so the
// readers below unpack it.
bool DBusCallerHelperBase::getPropertyFromSystemBus(std::string path, std::string interface, std::string property,
                                                    Variant** out, bool quiet) {
    if (!startPropertyCall(path, interface, property, "Get")) {
        return false;
    }
    Variant* reply = nullptr;
    if (!dbusHelper.sendMessageForResponse(kPropertyTimeoutMs, &reply, quiet)) {
        if (!quiet) log()->logError("No response came for our property request!");
        return false;
    }
    if (out != nullptr) {
        *out = reply;
    } else {
        // A caller that passes no out only wants to know whether the property can be read, so the
        // reply has no other owner and is freed here.
        delete reply;
    }
    return true;
}

bool DBusCallerHelperBase::getPropertyFromSystemBus(std::string path, std::string property, Variant** out,
                                                    bool quiet) {
    if (isEmpty(path)) {
        log()->logError("No interface path was defined while trying to read a Network Manager property!");
        return false;
    }
    if (isEmpty(property)) {
        log()->logError("No property name was defined while trying to read a Network Manager property!");
        return false;
    }
    // The interface comes from the proxy itself in this form, so an unset dbusInterface is caught
    // here with a message of its own before any connection is attempted.
    if (isEmpty(dbusInterface)) {
        log()->logError("No dotted interface name was defined while trying to read a Network Manager property!");
        return false;
    }
    if (!getPropertyFromSystemBus(path, dbusInterface, property, out, quiet)) {
        log()->logError("Unable to get the device property for property name '" + property + "'!");
        return false;
    }
    return true;
}

// Reads from the proxy's own object; an objectPath that has not been set yet is refused by the
// form it calls.
bool DBusCallerHelperBase::getPropertyFromSystemBus(std::string property, Variant** out, bool quiet) {
    return getPropertyFromSystemBus(objectPath, property, out, quiet);
}

// Fetches a property and finds the one value of the wanted kind in the reply. On success *value
// points into *replyOut, so the caller copies the value first and then deletes the reply. On
// failure neither pointer is set and nothing is left to free.
bool DBusCallerHelperBase::readScalarProperty(std::string path, std::string interface, std::string property,
                                              bool quiet, int32_t kind, const ScalarTexts& texts, Variant** value,
                                              Variant** replyOut) {
    if (isEmpty(path)) {
        log()->logError("No interface path was defined while trying to read a system device property!");
        return false;
    }
    if (isEmpty(interface)) {
        log()->logError("No object name was defined while trying to read a system device property!");
        return false;
    }
    if (isEmpty(property)) {
        log()->logError("No property name was defined while trying to read a system device property!");
        return false;
    }
    Variant* raw = nullptr;
    // quiet silences the case where the property cannot be fetched. An answer of the wrong shape
    // is logged regardless, since it is not an ordinary absence.
    if (!getPropertyFromSystemBus(path, interface, property, &raw, quiet)) {
        if (!quiet) log()->logError("Unable to get the device property for property name '" + property + "'!");
        return false;
    }
    // Owns the reply through the checks below, so that each early return frees it; release hands
    // it over only when everything fits.
    std::unique_ptr<Variant> reply(raw);
    if (!reply) {
        log()->logError("Got NULL result data from the D-Bus property request!?");
        return false;
    }
    if (!reply->isArray()) {
        log()->logError(texts.notArray);
        return false;
    }
    // The outer array is the list of reply arguments, and Properties.Get returns exactly one. The
    // count says nothing about the property's own content.
    if (reply->getArrayLength() != 1) {
        log()->logError(texts.notOneWithCount ? std::string(texts.notOne) + std::to_string(reply->getArrayLength()) +
                                                    " entries instead of the expected 1."
                                              : std::string(texts.notOne));
        return false;
    }
    Variant* element = reply->getFromArrayIndex(0);
    if (element == nullptr) {
        log()->logError(texts.nullElement);
        return false;
    }
    // Takes off one variant layer, and only if the element is not already of the wanted kind. For
    // a uint32 property both a bare 100 and a variant holding 100 end at the uint32; a variant
    // holding a string still has the wrong kind afterwards and fails below.
    if (element->getKind() != kind && element->isVariant() && element->getVariant() != nullptr) {
        element = element->getVariant();
    }
    if (element->getKind() != kind) {
        log()->logError(texts.wrongKind);
        return false;
    }
    *value = element;
    *replyOut = reply.release();
    return true;
}

namespace {

// Start of a sentence that readScalarProperty completes: a reply with 3 values logs "The resulting
// array was 3 entries instead of the expected 1."
const char kArrayCountPrefix[] = "The resulting array was ";

}  // namespace

// out is written only on success, so a caller's default survives a failed read.
bool DBusCallerHelperBase::getStringResultFromSystemProperty(std::string path, std::string interface,
                                                             std::string property, std::string& out) {
    const ScalarTexts texts = {"The result data wasn't an array like we expected!",
                               "The result data array didn't contain exactly 1 element like it should have!", false,
                               "Our property result didn't contain any valid data!",
                               "The result D-Bus data for our property request wasn't a string!"};
    Variant* value = nullptr;
    Variant* reply = nullptr;
    if (!readScalarProperty(path, interface, property, false, Variant::KIND_STRING, texts, &value, &reply)) {
        return false;
    }
    // Must come before the delete, because value lies inside reply.
    out = value->getString();
    delete reply;
    return true;
}

// Accepts the uint32 kind alone. A property of another integer type is refused and not converted,
// so its reader has to name the exact D-Bus type.
bool DBusCallerHelperBase::getUint32ResultFromSystemProperty(std::string path, std::string interface,
                                                             std::string property, unsigned int& out) {
    const ScalarTexts texts = {"The result data wasn't an array like we expected!",
                               "The result array didn't have exactly 1 element like we expected!", false,
                               "Our result didn't contain any valid data!",
                               "The result D-Bus data for our property request wasn't a uint32 type!"};
    Variant* value = nullptr;
    Variant* reply = nullptr;
    if (!readScalarProperty(path, interface, property, false, Variant::KIND_UINT32, texts, &value, &reply)) {
        return false;
    }
    out = value->getUInt32();
    delete reply;
    return true;
}

// The one typed reader here that passes a caller's quiet on; the string, uint32 and byte readers
// ask with false and so log a failed fetch.
bool DBusCallerHelperBase::getBoolResultFromSystemProperty(std::string path, std::string interface,
                                                           std::string property, bool& out, bool quiet) {
    const ScalarTexts texts = {"Result data from our property call wasn't an array!?  This shouldn't happen!",
                               kArrayCountPrefix, true,
                               "There was no data that was returned from our boolean property request!",
                               "The result D-Bus data for our property request wasn't a bool type!"};
    Variant* value = nullptr;
    Variant* reply = nullptr;
    if (!readScalarProperty(path, interface, property, quiet, Variant::KIND_BOOL, texts, &value, &reply)) {
        return false;
    }
    out = value->getBool();
    delete reply;
    return true;
}

// For a single byte. A property holding several bytes fails the kind check here and needs one of
// the two byte list readers.
bool DBusCallerHelperBase::getByteResultFromSystemProperty(std::string path, std::string interface,
                                                           std::string property, unsigned char& out) {
    const ScalarTexts texts = {"Result data from our property call wasn't an array!?  This shouldn't happen!",
                               kArrayCountPrefix, true,
                               "There was no data that was returned from our byte property request!",
                               "The result D-Bus data for our property request wasn't a byte type!"};
    Variant* value = nullptr;
    Variant* reply = nullptr;
    if (!readScalarProperty(path, interface, property, false, Variant::KIND_BYTE, texts, &value, &reply)) {
        return false;
    }
    out = value->getByte();
    delete reply;
    return true;
}

// Shared reader for lists of strings or bytes. bytes selects the element type and with it the
// output: octets must be given when it is true, strings when it is false, as the matching pointer
// is used without a null check. bareArray selects how the list must be packed in the reply.
bool DBusCallerHelperBase::readListProperty(std::string path, std::string interface, std::string property,
                                            bool bytes, bool bareArray, std::vector<std::string>* strings,
                                            std::vector<unsigned char>* octets) {
    if (isEmpty(path)) {
        log()->logError("No interface path was defined while trying to read a system device property!");
        return false;
    }
    if (isEmpty(interface)) {
        log()->logError("No object name was defined while trying to read a system device property!");
        return false;
    }
    if (isEmpty(property)) {
        log()->logError("No property name was defined while trying to read a system device property!");
        return false;
    }
    Variant* raw = nullptr;
    if (!getPropertyFromSystemBus(path, interface, property, &raw, false)) {
        log()->logError("Unable to get the device property for property name '" + property + "'!");
        return false;
    }
    // Elements are copied into the output, so the reply can be freed on every way out, the
    // successful one included.
    std::unique_ptr<Variant> reply(raw);
    if (!reply) {
        log()->logError("Got NULL result data from the D-Bus property request!?");
        return false;
    }
    if (!reply->isArray()) {
        log()->logError("The result D-Bus data for our property request wasn't an array type!");
        return false;
    }
    if (reply->getArrayLength() != 1) {
        log()->logError("The base result value had " + std::to_string(reply->getArrayLength()) +
                        " values in it.  We only expected 1!");
        return false;
    }
    Variant* list = reply->getFromArrayIndex(0);
    if (list == nullptr) {
        log()->logError("Our result data didn't contain a valid value!");
        return false;
    }
    // Three packings are told apart. A bare list must be the reply argument itself; bytes without
    // bareArray must come inside a variant; strings may come either way, the variant being removed
    // if there is one.
    if (bareArray) {
        if (!list->isArray()) {
            log()->logError("Our result data wasn't an array like we expected!");
            return false;
        }
    } else if (bytes) {
        if (!list->isVariant()) {
            log()->logError("Our result data wasn't in a variant like we expected!");
            return false;
        }
        list = list->getVariant();
        if (list == nullptr || !list->isArray()) {
            log()->logError("Our encapsulated result data wasn't in an array like we expected!");
            return false;
        }
    } else {
        if (list->isVariant()) list = list->getVariant();
        if (list == nullptr || !list->isArray()) {
            log()->logError("Our result data wasn't an array like we expected!");
            return false;
        }
    }
    log()->logExcessive("Array contains " + std::to_string(list->getArrayLength()) + " element(s)..");
    // An empty list is a valid answer: the output is emptied and the result is true. A missing
    // first element is treated the same way, whereas one missing at a later index is an error in
    // the loop.
    if (list->getArrayLength() == 0 || list->getFromArrayIndex(0) == nullptr) {
        if (strings != nullptr) strings->clear();
        if (octets != nullptr) octets->clear();
        return true;
    }
    const int32_t wanted = bytes ? Variant::KIND_BYTE : Variant::KIND_STRING;
    for (unsigned int index = 0; index < list->getArrayLength(); ++index) {
        Variant* item = list->getFromArrayIndex(index);
        if (item == nullptr) {
            log()->logError("Got a NULL element at array index " + std::to_string(index) + ".");
            return false;
        }
        Variant* value = item;
        // Each element may be wrapped in a variant of its own, and one layer is removed when the
        // kind does not fit yet. A list may therefore mix bare and wrapped elements.
        if (value->getKind() != wanted && value->isVariant() && value->getVariant() != nullptr) {
            value = value->getVariant();
        }
        // One wrong element fails the whole read. Elements before it have been added to the output
        // by then, so the output counts only when the result is true.
        if (value->getKind() != wanted) {
            // The type named in the log is that of the element as received, before unwrapping, so
            // a wrapped value of the wrong type is reported by its wrapper.
            log()->logError(std::string("At least on element in the result array wasn't a ") +
                            (bytes ? "byte" : "string") +
                            ", while trying to get a string array from D-Bus!  (Type was : " +
                            item->getTypeAsString() + ")");
            return false;
        }
        if (bytes) {
            octets->push_back(value->getByte());
        } else {
            strings->push_back(value->getString());
        }
    }
    return true;
}

bool DBusCallerHelperBase::getStringArrayResultFromSystemProperty(std::string path, std::string interface,
                                                                  std::string property,
                                                                  std::vector<std::string>& out) {
    // Asks for strings in either packing, and passes no byte output because that branch is not
    // reached.
    return readListProperty(path, interface, property, false, false, &out, nullptr);
}

bool DBusCallerHelperBase::getByteVariantListResultFromSystemProperty(std::string path, std::string interface,
                                                                      std::string property,
                                                                      std::vector<unsigned char>& out) {
    // Asks for bytes that must be packed in a variant; a list given as the reply argument itself
    // is refused.
    return readListProperty(path, interface, property, true, false, nullptr, &out);
}

bool DBusCallerHelperBase::getByteArrayResultFromSystemProperty(std::string path, std::string interface,
                                                                std::string property,
                                                                std::vector<unsigned char>& out) {
    // Asks for bytes whose list is the reply argument itself. Here a list inside a variant is
    // refused, so this reader and the variant one cannot stand in for each other.
    return readListProperty(path, interface, property, true, true, nullptr, &out);
}

// ---- Middle and short levels ----

namespace {

// Common checks of the middle forms. dbusInterface is not among them: an empty one is caught by
// readScalarProperty or readListProperty further down.
bool middleChecksPass(const std::string& path, const std::string& property) {
    if (isEmpty(path)) {
        log()->logError("No interface path was defined while trying to read a device property!");
        return false;
    }
    if (isEmpty(property)) {
        log()->logError("No property name was defined while trying to read a device property!");
        return false;
    }
    return true;
}

// Passes the result through unchanged and only adds a line naming the property, so the middle
// forms can wrap their call in one expression.
bool middleResult(bool result, const std::string& property, bool logFailure) {
    if (!result && logFailure) log()->logError("Unable to get the device property for property name '" + property + "'!");
    return result;
}

}  // namespace

bool DBusCallerHelperBase::getStringResultFromSystemProperty(std::string path, std::string property,
                                                             std::string& out) {
    if (!middleChecksPass(path, property)) return false;
    // The full form is chosen by its additional interface argument. Dropping that argument would
    // make the method call itself without end.
    return middleResult(getStringResultFromSystemProperty(path, dbusInterface, property, out), property, true);
}

// Short form for the proxy's own object. objectPath is read at the time of the call, so changing
// it redirects later reads.
bool DBusCallerHelperBase::getStringResultFromSystemProperty(std::string property, std::string& out) {
    return getStringResultFromSystemProperty(objectPath, property, out);
}

bool DBusCallerHelperBase::getUint32ResultFromSystemProperty(std::string path, std::string property,
                                                             unsigned int& out) {
    if (isEmpty(path)) {
        log()->logError("No interface path was defined while trying to read a Network Manager property!");
        return false;
    }
    if (isEmpty(property)) {
        log()->logError("No property name was defined while trying to read a Network Manager property!");
        return false;
    }
    // Checks the proxy's interface here and not only further down, unlike the readers that rely on
    // middleChecksPass, and so reports it in its own words.
    if (isEmpty(dbusInterface)) {
        log()->logError("No dotted interface name was defined while trying to read a Network Manager property!");
        return false;
    }
    return middleResult(getUint32ResultFromSystemProperty(path, dbusInterface, property, out), property, true);
}

bool DBusCallerHelperBase::getUint32ResultFromSystemProperty(std::string property, unsigned int& out) {
    return getUint32ResultFromSystemProperty(objectPath, property, out);
}

bool DBusCallerHelperBase::getBoolResultFromSystemProperty(std::string path, std::string property, bool& out,
                                                           bool quiet) {
    if (!middleChecksPass(path, property)) return false;
    // quiet works twice: it goes down to silence the failed fetch, and inverted it keeps
    // middleResult from logging the same failure.
    return middleResult(getBoolResultFromSystemProperty(path, dbusInterface, property, out, quiet), property, !quiet);
}

bool DBusCallerHelperBase::getBoolResultFromSystemProperty(std::string property, bool& out, bool quiet) {
    return getBoolResultFromSystemProperty(objectPath, property, out, quiet);
}

bool DBusCallerHelperBase::getStringArrayResultFromSystemProperty(std::string path, std::string property,
                                                                  std::vector<std::string>& out) {
    if (!middleChecksPass(path, property)) return false;
    return middleResult(getStringArrayResultFromSystemProperty(path, dbusInterface, property, out), property, true);
}

bool DBusCallerHelperBase::getStringArrayResultFromSystemProperty(std::string property,
                                                                  std::vector<std::string>& out) {
    return getStringArrayResultFromSystemProperty(objectPath, property, out);
}

// Reads from another object than the proxy's own while keeping the proxy's interface, which suits
// a path that an earlier answer returned.
bool DBusCallerHelperBase::getByteResultFromSystemProperty(std::string path, std::string property,
                                                           unsigned char& out) {
    if (!middleChecksPass(path, property)) return false;
    return middleResult(getByteResultFromSystemProperty(path, dbusInterface, property, out), property, true);
}

bool DBusCallerHelperBase::getByteResultFromSystemProperty(std::string property, unsigned char& out) {
    return getByteResultFromSystemProperty(objectPath, property, out);
}

bool DBusCallerHelperBase::getByteVariantListResultFromSystemProperty(std::string path, std::string property,
                                                                      std::vector<unsigned char>& out) {
    if (!middleChecksPass(path, property)) return false;
    // Stays with the variant packing on the way down; the bare list has its own middle form, so a
    // caller's choice of name decides the expected packing at each level.
    return middleResult(getByteVariantListResultFromSystemProperty(path, dbusInterface, property, out), property,
                        true);
}

bool DBusCallerHelperBase::getByteVariantListResultFromSystemProperty(std::string property,
                                                                      std::vector<unsigned char>& out) {
    return getByteVariantListResultFromSystemProperty(objectPath, property, out);
}

bool DBusCallerHelperBase::getByteArrayResultFromSystemProperty(std::string path, std::string property,
                                                                std::vector<unsigned char>& out) {
    if (!middleChecksPass(path, property)) return false;
    return middleResult(getByteArrayResultFromSystemProperty(path, dbusInterface, property, out), property, true);
}

bool DBusCallerHelperBase::getByteArrayResultFromSystemProperty(std::string property,
                                                                std::vector<unsigned char>& out) {
    return getByteArrayResultFromSystemProperty(objectPath, property, out);
}

// ---- Property write ----

bool DBusCallerHelperBase::setBoolPropertyToSystemBus(std::string path, std::string interface, std::string property,
                                                      bool value, bool quiet) {
    // Leaves a message that already holds interface and property name. The order matters, since
    // arguments are added one after another and the value has to be the third.
    if (!startPropertyCall(path, interface, property, "Set")) {
        return false;
    }
    // Properties.Set declares its value as a variant, so a plain boolean argument would not match
    // the method's signature.
    if (!dbusHelper.addVariantBoolArg(value)) {
        log()->logError("Unable to add a property value boolean to our D-Bus system property request!");
        return false;
    }
    bool sent = dbusHelper.sendMessage();
    if (!sent && !quiet) log()->logError("No response came for our property request!");
    return sent;
}

bool DBusCallerHelperBase::setBoolPropertyToSystemBus(std::string path, std::string property, bool value,
                                                      bool quiet) {
    if (isEmpty(path)) {
        log()->logError("No interface path was defined while trying to write a device property!");
        return false;
    }
    if (isEmpty(property)) {
        log()->logError("No property name was defined while trying to write a device property!");
        return false;
    }
    // Fills in the proxy's interface. Path and property are checked above for the sake of
    // write-specific log lines; an empty interface is left to startPropertyCall.
    return setBoolPropertyToSystemBus(path, dbusInterface, property, value, quiet);
}

bool DBusCallerHelperBase::setBoolPropertyToSystemBus(std::string property, bool value, bool quiet) {
    return setBoolPropertyToSystemBus(objectPath, property, value, quiet);
}

// ---- Method calls ----

bool DBusCallerHelperBase::lookUpQuietly(const std::string& method, const std::string& argument, int timeoutMs,
                                         std::string& answer) {
    // Cleared before anything can fail, so a false result always comes with an empty answer and
    // not with that of an earlier look-up.
    answer.clear();
    // Evaluated from left to right: without an argument no message is built, and the argument is
    // added only once the message exists.
    if (argument.empty() || !buildSystemDBusMessage(method) || !dbusHelper.addStringArg(argument)) return false;
    Variant* raw = nullptr;
    // Sent in quiet mode, as finding nothing is an expected outcome of a look-up. Failures while
    // building the message are still logged by buildSystemDBusMessage.
    if (!dbusHelper.sendMessageForResponse(timeoutMs, &raw, true) || raw == nullptr) return false;
    std::unique_ptr<Variant> reply(raw);
    // answer takes a copy of this string, because first lies inside the reply, which is freed on
    // return.
    Variant* first = reply->isArray() ? reply->getFromArrayIndex(0) : nullptr;
    if (first == nullptr || !first->isString()) return false;
    answer = first->getString();
    // An empty string from the service counts as not found, so true guarantees a usable answer.
    return !answer.empty();
}

// Leaves a message for the proxy's own object and interface open in dbusHelper; the caller adds
// the arguments in the method's order and sends it. A property read in between would start another
// message on the same dbusHelper, so such values have to be fetched beforehand.
bool DBusCallerHelperBase::buildSystemDBusMessage(std::string method) {
    if (isEmpty(objectPath)) {
        log()->logError("No interface path name was provided while trying to build a system method call!");
        return false;
    }
    if (!areConnected(false)) {
        log()->logError("Unable to connect to the system bus while attempting to get system information!");
        return false;
    }
    if (!dbusHelper.createNewMessage(serviceName, objectPath, dbusInterface, method)) {
        log()->logError("Unable to create the D-Bus command needed to query the system information!");
        return false;
    }
    return true;
}

// Same steps as buildSystemDBusMessage but on the session bus. If the proxy is on the system bus,
// that connection is closed first, and the next property read has to reconnect.
bool DBusCallerHelperBase::buildSessionDBusMessage(std::string method) {
    if (isEmpty(objectPath)) {
        log()->logError("No interface path name was provided while trying to build a session D-Bus method call!");
        return false;
    }
    if (!areConnected(true)) {
        log()->logError("Unable to connect to the session bus while attempting to get system information!");
        return false;
    }
    if (!dbusHelper.createNewMessage(serviceName, objectPath, dbusInterface, method)) {
        log()->logError("Unable to create the D-Bus command needed to query the system information on the session bus!");
        return false;
    }
    return true;
}

// ---- Reply helpers ----

Variant* DBusCallerHelperBase::validateAndGetInnerValue(Variant* reply) {
    // Expects a method reply with exactly one argument and returns that argument. The pointer lies
    // inside reply, which the caller still owns and must keep alive while using it.
    if (reply == nullptr) {
        log()->logError("The DBus result data was NULL!");
        return nullptr;
    }
    if (!reply->isArray()) {
        log()->logError("The outer DBus result data wasn't an array like we expected!");
        return nullptr;
    }
    if (reply->getArrayLength() != 1) {
        log()->logError("The DBus result data outer array didn't contain a single element!");
        return nullptr;
    }
    // May itself be null and is handed on as found, without removing a variant. The
    // get...FromVariantResult helpers check for null, so the result can go straight into them.
    return reply->getFromArrayIndex(0);
}

// Accepts null and any kind of value, and writes out only if it is an int32. An unsigned number is
// refused and not converted.
bool DBusCallerHelperBase::getInt32FromVariantResult(Variant* value, int& out) {
    if (value == nullptr) {
        log()->logError("The int32 variant provided was NULL!");
        return false;
    }
    if (!value->isInt32()) {
        log()->logError("The variant provided didn't contain an int32 type!");
        return false;
    }
    out = value->getInt32();
    return true;
}

// Copies the string, so out stays valid after the reply it came from has been deleted.
bool DBusCallerHelperBase::getStringFromVariantResult(Variant* value, std::string& out) {
    if (value == nullptr) {
        log()->logError("The string variant provided was NULL!");
        return false;
    }
    if (!value->isString()) {
        log()->logError("The variant provided didn't contain a string type!");
        return false;
    }
    out = value->getString();
    return true;
}

// The result tells whether a boolean was found, and out tells its value; a caller that tests only
// one of them confuses false with missing.
bool DBusCallerHelperBase::getBooleanFromVariantResult(Variant* value, bool& out) {
    if (value == nullptr) {
        log()->logError("The boolean variant provided was NULL!");
        return false;
    }
    if (!value->isBool()) {
        log()->logError("The variant provided didn't contain a boolean type!");
        return false;
    }
    out = value->getBool();
    return true;
}

// ---- Signal subscriptions ----

bool DBusCallerHelperBase::addListener(std::string interface, std::string member, std::string path, bool session,
                                       DBusSignalInterface* callback) {
    // Subscribes through the shared event listener and not through dbusHelper, so a proxy can
    // receive signals without an open connection for calls. All checks come before connecting, so
    // a faulty request does not open a bus connection.
    if (eventListener == nullptr) {
        log()->logError("Our D-Bus event listener object was NULL while trying to add a new listener!");
        return false;
    }
    if (callback == nullptr) {
        log()->logError("No callback object was provided while attempting to listen for device removal events!");
        return false;
    }
    if (isEmpty(interface)) {
        log()->logError("No interface name was provided while attempting to add an event listener!");
        return false;
    }
    if (isEmpty(member)) {
        log()->logError("No member name was provided while attempting to add an event listener!");
        return false;
    }
    if (isEmpty(serviceName)) {
        log()->logError("No service name is set for this object while attempting to add an event listener!");
        return false;
    }
    // The listener is connected on first need, and only to the bus asked for. A connection that
    // another proxy of the session has already opened is reused.
    if (session && !eventListener->connectedToSessionBus() && !eventListener->connect(true)) {
        log()->logError("Unable to connect to the session bus while attempting to listen for events!");
        return false;
    }
    if (!session && !eventListener->connectedToSystemBus() && !eventListener->connect(false)) {
        log()->logError("Unable to connect to the system bus while attempting to listen for events!");
        return false;
    }
    // Interface, member, path and callback together identify a subscription. Asking twice is
    // harmless and answers true, but an entry whose handle is no longer active does not count, and
    // a new subscription is made.
    for (const HeldSubscription& held : subscriptions) {
        if (held.interface == interface && held.member == member && held.path == path && held.callback == callback &&
            held.handle.active()) {
            log()->logDebug("Signal is already registered.  Not registering again..");
            return true;
        }
    }
    DBusSubscription handle = eventListener->subscribe(serviceName, interface, member, path, callback);
    // A refused subscription is not recorded, so a later identical request tries again instead of
    // being taken for a duplicate.
    if (!handle.active()) return false;
    // The handle is moved into the record, which makes this proxy its owner: the subscription
    // lasts as long as the entry in subscriptions.
    subscriptions.push_back(HeldSubscription{interface, member, path, callback, std::move(handle)});
    return true;
}

bool DBusCallerHelperBase::addListener(std::string member, bool session, DBusSignalInterface* callback) {
    // Stores the objectPath of this moment in the record. The matching removal looks it up again,
    // so the path must not change between the two calls.
    return addListener(dbusInterface, member, objectPath, session, callback);
}

bool DBusCallerHelperBase::addListener(std::string interface, std::string member, bool session,
                                       DBusSignalInterface* callback) {
    // Not tied to the proxy's objectPath. It pairs with the removeListener that takes interface,
    // member and callback; the one that takes only a member would look for another path.
    return addListener(interface, member, "", session, callback);
}

bool DBusCallerHelperBase::removeListener(std::string interface, std::string member, std::string path,
                                          DBusSignalInterface* callback) {
    if (eventListener == nullptr) {
        log()->logError("The D-Bus event listener object is NULL while attempting to remove a listener!");
        return false;
    }
    if (callback == nullptr) {
        log()->logError("No callback object was provided while attempting to remove the device removed listener!");
        return false;
    }
    if (isEmpty(interface)) {
        log()->logError("No interface name was provided while attempting to terminate a listener!");
        return false;
    }
    if (isEmpty(member)) {
        log()->logError("No member name was provided while attempting to terminate a listener!");
        return false;
    }
    for (auto held = subscriptions.begin(); held != subscriptions.end(); ++held) {
        if (held->interface == interface && held->member == member && held->path == path &&
            held->callback == callback) {
            // Cancelled explicitly, although erasing the entry would drop the handle too, because
            // the caller is told whether it worked. erase invalidates the iterator, so the loop is
            // left at once.
            const bool cancelled = held->handle.cancel();
            subscriptions.erase(held);
            return cancelled;
        }
    }
    // Not one of this proxy's own: a registration made on the listener itself.
    return eventListener->unregisterFromSignal(interface, member, path, callback);
}

void DBusCallerHelperBase::removeAllListeners() {
    // Dropping the handles ends the subscriptions this proxy holds. Registrations made directly on
    // the event listener are not in this list and stay.
    subscriptions.clear();
}

bool DBusCallerHelperBase::removeListener(std::string member, DBusSignalInterface* callback) {
    // Finds the subscription only if objectPath and dbusInterface are the same as when it was
    // made. Otherwise no record matches, and the request goes to the event listener as one not
    // held here.
    return removeListener(dbusInterface, member, objectPath, callback);
}

bool DBusCallerHelperBase::removeListener(std::string interface, std::string member, DBusSignalInterface* callback) {
    // Counterpart of the addListener form that leaves the path out; both must pass the same path
    // or the comparison fails.
    return removeListener(interface, member, "", callback);
}

// PropertiesChanged is emitted on the standard properties interface for the
// proxy's own object.
bool DBusCallerHelperBase::listenToPropertiesChanged(DBusSignalInterface* callback) {
    // dbusInterface would not match here, since the signal belongs to the standard properties
    // interface. Changes of all the object's interfaces arrive this way, and the signal's first
    // argument names the one concerned.
    return addListener(kPropertiesInterface, "PropertiesChanged", objectPath, false, callback);
}

bool DBusCallerHelperBase::removePropertiesChangedListener(DBusSignalInterface* callback) {
    // Repeats exactly the four values used for subscribing, so it too needs an unchanged
    // objectPath.
    return removeListener(kPropertiesInterface, "PropertiesChanged", objectPath, callback);
}

}  // namespace nrv
