/*
 * Moves settings between D-Bus Variant trees and plain C++ fields, in both directions. When
 * reading, parseGroupEntries walks a group's entries and matches each key to a KeyReader. The
 * readers made for typed fields call a keyed getter, which checks the entry's nesting, unwraps it
 * and hands the inner value to a reader that insists on the exact type. When building, a value
 * node is made first, keyedEntry wraps it under its key, appendEntry adds it to the group's array
 * and makeGroupEntry puts the group under its name. Failures are logged where they are found and
 * passed up as false or null.
 */
#include "nmconfig/networkmanagerconfigurationsettingsbase.h"

#include <cstdlib>
#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// Dereferences node, so callers rule out null first.
std::string kindOf(Variant* node) { return node->getTypeAsString(); }

// An array that stands for an empty D-Bus array: no children, or a null first child.
bool arrivesEmpty(Variant* node) { return node->getArrayLength() == 0 || node->getFromArrayIndex(0) == nullptr; }

// The byte block comes from calloc and must go back through free; unique_ptr's default deleter
// would call delete on it.
struct FreeDeleter {
    void operator()(void* block) const { free(block); }
};

}  // namespace

NetworkManagerConfigurationSettingsBase::NetworkManagerConfigurationSettingsBase(RuntimeData* runtimeData)
    : runtimeData(runtimeData) {}

// ---- Scalar readers ----

bool NetworkManagerConfigurationSettingsBase::parseStringVariant(Variant* value, std::string& out) {
    // The scalar readers share one pattern: null is ruled out before the node is asked for its
    // type, the type must match exactly, and out is written only on success. A default already in
    // the field therefore survives a failed read.
    if (value == nullptr) {
        log()->logError("The variant provided to read to a string was NULL!");
        return false;
    }
    if (!value->isString()) {
        log()->logError("The variant provided to read a string from didn't contain a string!  It contained a '" +
                        kindOf(value) + "'!");
        return false;
    }
    out = value->getString();
    return true;
}

// There is no conversion to bool: a node holding the integer 1 or the string "true" is refused.
bool NetworkManagerConfigurationSettingsBase::parseBoolVariant(Variant* value, bool& out) {
    if (value == nullptr) {
        log()->logError("The variant provided to read a bool value from was NULL!");
        return false;
    }
    if (!value->isBool()) {
        log()->logError("The variant provided didn't contain a bool value!  It contains a '" + kindOf(value) +
                        "' value!");
        return false;
    }
    out = value->getBool();
    return true;
}

// Signed and unsigned nodes are not interchangeable: a uint32 node holding 5 is refused although 5
// fits in an int. The reader chosen for a setting has to match the D-Bus type it arrives with.
bool NetworkManagerConfigurationSettingsBase::parseInt32Variant(Variant* value, int& out) {
    if (value == nullptr) {
        log()->logError("The variant provided to read a int32_t value from was NULL!");
        return false;
    }
    if (!value->isInt32()) {
        log()->logError("The variant provided didn't contain a int32_t value!  It contained a '" + kindOf(value) +
                        "' value!");
        return false;
    }
    out = value->getInt32();
    return true;
}

// Values above 2147483647 need this reader, since they don't fit the signed one.
bool NetworkManagerConfigurationSettingsBase::parseUInt32Variant(Variant* value, unsigned int& out) {
    if (value == nullptr) {
        log()->logError("The variant provided to read a uint32_t value from was NULL!");
        return false;
    }
    if (!value->isUInt32()) {
        log()->logError("The variant provided didn't contain a uint32_t value!  It contained a '" + kindOf(value) +
                        "' value!");
        return false;
    }
    out = value->getUInt32();
    return true;
}

// Narrower integers are not widened: an int32 node fails here even though its value would fit.
bool NetworkManagerConfigurationSettingsBase::parseInt64Variant(Variant* value, long long& out) {
    if (value == nullptr) {
        log()->logError("No variant was provided when attempting to read a int64_t value!");
        return false;
    }
    if (!value->isInt64()) {
        log()->logError("The variant provided didn't contain a int64_t value!  The value it contains is '" +
                        kindOf(value) + "'!");
        return false;
    }
    out = value->getInt64();
    return true;
}

bool NetworkManagerConfigurationSettingsBase::parseUInt64Variant(Variant* value, unsigned long long& out) {
    if (value == nullptr) {
        log()->logError("No variant was provided when attempting to read a uint64_t value!");
        return false;
    }
    if (!value->isUInt64()) {
        log()->logError("The variant provided didn't contain a uint64_t value!  The value it contains is '" +
                        kindOf(value) + "'!");
        return false;
    }
    out = value->getUInt64();
    return true;
}

// ---- Composite readers ----

bool NetworkManagerConfigurationSettingsBase::parseMacAddressVariant(Variant* value, unsigned char* out) {
    // out is a bare pointer and must have room for 6 bytes, which can't be checked here. Bytes are
    // stored as they are tested, so a failure at element 3 leaves elements 0 to 2 already
    // overwritten. Use the buffer only after a true result.
    if (value == nullptr) {
        log()->logError("The variant provided to read a MAC address from was NULL!");
        return false;
    }
    // The conditional keeps the index lookup away from nodes that aren't arrays. The type of
    // element 0 serves as an early test of the shape; the loop still tests every element, because
    // the others may differ.
    Variant* first = value->isArray() ? value->getFromArrayIndex(0) : nullptr;
    if (!value->isArray() || value->getArrayLength() != 6 || first == nullptr || !first->isByte()) {
        log()->logError("The variant provided didn't contain the structure needed to represent a MAC address!");
        return false;
    }
    for (unsigned int i = 0; i < 6; ++i) {
        Variant* child = value->getFromArrayIndex(i);
        if (child == nullptr) {
            log()->logError("Element " + std::to_string(i) + " in the MAC address array contains a NULL value!");
            return false;
        }
        if (!child->isByte()) {
            log()->logError("Element " + std::to_string(i) + " in the MAC address isn't a byte!");
            return false;
        }
        out[i] = child->getByte();
    }
    return true;
}

bool NetworkManagerConfigurationSettingsBase::parseByteArrayVariant(Variant* value, char** data,
                                                                     unsigned int& length) {
    // On success the caller owns *data and must release it with free. On failure *data is not
    // written, though length may already have changed. An empty array succeeds with length 0 and a
    // block that is still not null.
    if (value == nullptr) {
        log()->logError("The variant provided to read an array of bytes from was NULL!");
        return false;
    }
    if (!value->isArray()) {
        log()->logError("The variant didn't contain an array of bytes when we expected one!");
        return false;
    }
    length = value->getArrayLength();
    // The length is widened to size_t before 2 is added, so the sum isn't done in unsigned int.
    // For 5 bytes, 7 are allocated and the last 2 stay zero from calloc, which lets the block be
    // read as a C string. The unique_ptr frees the block on the early returns in the loop, until
    // release() hands it to the caller.
    std::unique_ptr<char, FreeDeleter> block(static_cast<char*>(calloc(static_cast<size_t>(length) + 2, 1)));
    if (!block) {
        log()->logError("Unable to allocate memory to store a temporary string!");
        return false;
    }
    for (unsigned int i = 0; i < length; ++i) {
        Variant* child = value->getFromArrayIndex(i);
        if (child == nullptr) {
            log()->logError("Element " + std::to_string(i) + " in our byte array was a NULL value!");
            return false;
        }
        if (!child->isByte()) {
            log()->logError("Element " + std::to_string(i) + " in our array isn't a byte!  It is a '" + kindOf(child) +
                            "'!");
            return false;
        }
        block.get()[i] = static_cast<char>(child->getByte());
    }
    *data = block.release();
    return true;
}

bool NetworkManagerConfigurationSettingsBase::parseByteArrayVariantToString(Variant* value, std::string& out) {
    char* data = nullptr;
    unsigned int length = 0;
    // Nothing has been handed over when the call fails, so there is nothing to free on this path.
    if (!parseByteArrayVariant(value, &data, length)) return false;
    out = std::string(data);  // up to the first NUL; the block always ends in two
    free(data);
    return true;
}

bool NetworkManagerConfigurationSettingsBase::parseBinaryBlobVariant(Variant* value, _binaryBlob& out) {
    if (value == nullptr) {
        log()->logError("A null variant was provided to read binary data out of!");
        return false;
    }
    if (!value->isArray()) {
        log()->logError("The variant provided doesn't appear to contain binary blob data!");
        return false;
    }
    // out.data must be null or a block from the malloc family on entry, so a _binaryBlob has to be
    // initialised before its first read. The null and array checks come earlier, so a value
    // refused there leaves the old blob intact.
    free(out.data);  // a blob read twice keeps only the newer bytes
    out.data = nullptr;
    out.length = value->getArrayLength();
    log()->logDebug("The blob is " + std::to_string(out.length) + " byte(s) long..");
    // One spare byte so that an empty blob still owns a block.
    out.data = static_cast<unsigned char*>(calloc(static_cast<size_t>(out.length) + 1, 1));
    if (out.data == nullptr) {
        log()->logError("Unable to allocate memory to store the binary blob data!");
        return false;
    }
    for (unsigned int i = 0; i < out.length; ++i) {
        Variant* child = value->getFromArrayIndex(i);
        const char* failure = nullptr;
        if (child == nullptr) {
            failure = " is a NULL element while trying to read a binary blob!";
        } else if (!child->isByte()) {
            failure = " isn't a byte like we expected it to be!";
        }
        // Both element failures leave through this one exit. Setting the pointer to null after the
        // free matters because the next read into the same blob frees out.data again, and free
        // does nothing on null. Go by the return value, not by out.length, which keeps the array's
        // length.
        if (failure != nullptr) {
            log()->logError("Element " + std::to_string(i) + failure);
            free(out.data);
            out.data = nullptr;
            return false;
        }
        out.data[i] = child->getByte();
    }
    return true;
}

bool NetworkManagerConfigurationSettingsBase::parseStringArrayVariant(Variant* value, std::vector<std::string>& out) {
    if (value == nullptr) {
        log()->logError("The variant provided to read an array of strings from was NULL!");
        return false;
    }
    if (!value->isArray()) {
        log()->logError(
            "The variant didn't contain an array of strings when we expected an array of strings! (It was a '" +
            kindOf(value) + "'.)");
        return false;
    }
    // Clearing makes a repeated read replace the list instead of extending it. It happens after
    // the type checks, so a refused node leaves the old list alone, while a null found in the loop
    // leaves the strings before it in out.
    out.clear();
    // A null first child is taken as an empty list and succeeds; a null at a later index is an
    // error in the loop.
    if (arrivesEmpty(value)) return true;
    for (unsigned int i = 0; i < value->getArrayLength(); ++i) {
        Variant* child = value->getFromArrayIndex(i);
        if (child == nullptr) {
            log()->logError("Index " + std::to_string(i) + " contained a NULL value instead of a string!");
            return false;
        }
        out.push_back(child->getString());
    }
    return true;
}

// ---- Entry readers ----

bool NetworkManagerConfigurationSettingsBase::checkDictionaryVariant(std::string key, Variant* entry) {
    // The order of the tests matters: containsDictionary guards getDictionary, whose result the
    // third test dereferences. A true result means that getDictionary()->getVariant() may be
    // called on the entry, as keyedRead does; the value inside the variant isn't examined here.
    if (entry == nullptr) {
        log()->logError("The variant portion of the " + key + " setting was NULL!");
        return false;
    }
    if (!entry->containsDictionary()) {
        log()->logError("The dictionary portion of the " + key + " setting was NULL!");
        return false;
    }
    if (!entry->getDictionary()->isVariant()) {
        log()->logError("The dictionary provided for the " + key + " setting didn't contain a variant!?");
        return false;
    }
    return true;
}

namespace {

// The keyed getter's one shape: entry check, then the value reader, then the keyed line.
template <typename Read>
bool keyedRead(NetworkManagerConfigurationSettingsBase& base, const std::string& key, Variant* entry, Read read) {
    // The unwrapped value may still be null, which the value readers reject themselves. A failed
    // read logs two lines: the reader's own reason, then the one below that names the key.
    if (!base.checkDictionaryVariant(key, entry)) return false;
    if (read(entry->getDictionary()->getVariant())) return true;
    log()->logError("Unable to parse the '" + key + "' value from the configuration!");
    return false;
}

}  // namespace

// In the keyed getters, key only labels the log messages. It isn't compared with the key stored in
// entry, so the caller must already have picked the right entry.
bool NetworkManagerConfigurationSettingsBase::getStringFromDictionaryVariant(std::string key, Variant* entry,
                                                                              std::string& out) {
    return keyedRead(*this, key, entry, [&](Variant* v) { return parseStringVariant(v, out); });
}

bool NetworkManagerConfigurationSettingsBase::getBoolFromDictionaryVariant(std::string key, Variant* entry, bool& out) {
    return keyedRead(*this, key, entry, [&](Variant* v) { return parseBoolVariant(v, out); });
}

bool NetworkManagerConfigurationSettingsBase::getInt32FromDictionaryVariant(std::string key, Variant* entry, int& out) {
    return keyedRead(*this, key, entry, [&](Variant* v) { return parseInt32Variant(v, out); });
}

bool NetworkManagerConfigurationSettingsBase::getUInt32FromDictionaryVariant(std::string key, Variant* entry,
                                                                              unsigned int& out) {
    return keyedRead(*this, key, entry, [&](Variant* v) { return parseUInt32Variant(v, out); });
}

bool NetworkManagerConfigurationSettingsBase::getUInt64FromDictionaryVariant(std::string key, Variant* entry,
                                                                              unsigned long long& out) {
    return keyedRead(*this, key, entry, [&](Variant* v) { return parseUInt64Variant(v, out); });
}

// out needs room for 6 bytes, and may be partly overwritten on failure, as in
// parseMacAddressVariant.
bool NetworkManagerConfigurationSettingsBase::getMacAddressFromDictionaryVariant(std::string key, Variant* entry,
                                                                                  unsigned char* out) {
    return keyedRead(*this, key, entry, [&](Variant* v) { return parseMacAddressVariant(v, out); });
}

bool NetworkManagerConfigurationSettingsBase::getStringFromByteArrayDictionaryVariant(std::string key, Variant* entry,
                                                                                       std::string& out) {
    return keyedRead(*this, key, entry, [&](Variant* v) {
        char* data = nullptr;
        unsigned int length = 0;
        if (!parseByteArrayVariant(v, &data, length)) return false;
        // Copying by length keeps zero bytes: the bytes 97, 0, 98 become a string of three
        // characters here, whereas parseByteArrayVariantToString would stop at "a".
        out.assign(data, length);
        free(data);
        return true;
    });
}

// An empty array counts as success and empties out.
bool NetworkManagerConfigurationSettingsBase::getStringArrayFromDictionaryVariant(std::string key, Variant* entry,
                                                                                   std::vector<std::string>& out) {
    return keyedRead(*this, key, entry, [&](Variant* v) { return parseStringArrayVariant(v, out); });
}

// ---- Builders ----

namespace {

// key -> variant -> value; value becomes owned by the result.
Variant* keyedEntry(const std::string& key, Variant* value) {
    // The value node already exists when the key is checked, so a refusal has to delete it; the
    // builders keep no pointer of their own. The null result travels through the builder to its
    // caller.
    if (StringTools::stringIsEmpty(key)) {
        delete value;
        log()->logError("No key name was provided while trying to create a string keyed dictionary entry!");
        return nullptr;
    }
    // Two nodes are needed around the value because an a{sv} entry maps its key to a variant, not
    // to the bare value. The nesting mirrors the path keyedRead takes: getDictionary, then
    // getVariant.
    Variant* wrapper = new Variant();
    wrapper->setVariant(value);
    Variant* entry = new Variant();
    entry->setStringKeyedDictionary(key, wrapper);
    return entry;
}

}  // namespace

// Like the other builders, this returns a new node, or null when the key is empty. The result can
// go straight to appendEntry, which deals with the null.
Variant* NetworkManagerConfigurationSettingsBase::buildStringKeyedStringValue(std::string key, std::string value) {
    Variant* node = new Variant();
    node->setString(value);
    return keyedEntry(key, node);
}

Variant* NetworkManagerConfigurationSettingsBase::buildStringKeyedBooleanValue(std::string key, bool value) {
    Variant* node = new Variant();
    node->setBool(value);
    return keyedEntry(key, node);
}

Variant* NetworkManagerConfigurationSettingsBase::buildStringKeyedUInt32Value(std::string key, unsigned int value) {
    Variant* node = new Variant();
    node->setUInt32(value);
    return keyedEntry(key, node);
}

// Choose between this and the uint32 builder by the setting's D-Bus type, not by its value: the
// node type differs even for a number such as 5 that fits both.
Variant* NetworkManagerConfigurationSettingsBase::buildStringKeyedInt32Value(std::string key, int value) {
    Variant* node = new Variant();
    node->setInt32(value);
    return keyedEntry(key, node);
}

Variant* NetworkManagerConfigurationSettingsBase::buildStringKeyedStringArrayValue(std::string key,
                                                                                   std::vector<std::string> values) {
    Variant* node = new Variant();
    // Makes the node an array before any child is added, so an empty list still yields an array
    // value.
    node->setEmptyArray();
    for (const std::string& text : values) {
        Variant* child = new Variant();
        child->setString(text);
        node->addToArray(child);
    }
    return keyedEntry(key, node);
}

Variant* NetworkManagerConfigurationSettingsBase::buildStringKeyedByteArrayValue(std::string key, const char* data,
                                                                                 unsigned int length) {
    Variant* node = new Variant();
    node->setEmptyArray();
    // A null data pointer gives an empty array whatever length says. Otherwise length alone sets
    // the end, so zero bytes inside the data are kept.
    for (unsigned int i = 0; i < length && data != nullptr; ++i) {
        Variant* child = new Variant();
        // char may be signed; the cast turns a stored -1 into the byte 255.
        child->setByte(static_cast<uint8_t>(data[i]));
        node->addToArray(child);
    }
    return keyedEntry(key, node);
}

// ---- Group helpers ----

bool NetworkManagerConfigurationSettingsBase::parseGroupEntries(const std::string& group, Variant* content,
                                                                const std::vector<KeyReader>& readers,
                                                                const std::function<int(Variant*)>& otherKey) {
    log()->logDebug("Parsing the " + group + " section data...");
    // Null or non-array content fails, while an empty group succeeds and leaves the fields at
    // their earlier values.
    if (content == nullptr) {
        log()->logError("No data was provided to the " + group + " parser!");
        return false;
    }
    if (!content->isArray()) {
        log()->logError("The data provided for the " + group + " blob didn't start with an array as we expected!");
        return false;
    }
    // Testing the length as well means only a lone null child counts as empty; a null among two or
    // more entries reaches the loop and fails. An array of length 0 needs no special case, as the
    // loop doesn't run.
    if (content->getArrayLength() == 1 && content->getFromArrayIndex(0) == nullptr) {
        log()->logDebug("There are 0 element(s) in the " + group + " section...");
        return true;  // the older form of an empty a{sv}
    }
    log()->logDebug("There are " + std::to_string(content->getArrayLength()) + " element(s) in the " + group +
                    " section...");
    for (unsigned int i = 0; i < content->getArrayLength(); ++i) {
        Variant* entry = content->getFromArrayIndex(i);
        // The first bad entry ends the whole group. Nothing is rolled back, so fields set from
        // earlier entries keep their new values.
        if (entry == nullptr) {
            log()->logError("The element at index " + std::to_string(i) + " contained a NULL value!?");
            return false;
        }
        if (!entry->isStringKeyedDictionary()) {
            log()->logError("The element at index " + std::to_string(i) + " didn't appear to be a dictionary element!");
            return false;
        }
        // On a string-keyed dictionary node, getString yields the key; the value is reached
        // through getDictionary.
        const std::string key = entry->getString();
        const KeyReader* reader = nullptr;
        // The first match wins, so if readers lists a key twice the later one is not reached. A
        // key that occurs twice in content runs its reader twice, and for a scalar field the later
        // value stands.
        for (const KeyReader& candidate : readers) {
            if (key == candidate.key) {
                reader = &candidate;
                break;
            }
        }
        if (reader != nullptr) {
            std::string shown;
            // The reader supplies the text for the log, so it decides how much of the value
            // appears there. secretKey, stringListKey and notedKey rely on this to show a fixed
            // text.
            if (!reader->read(entry, shown)) return false;
            log()->logDebug("Element " + std::to_string(i) + " is '" + key + "' : " + shown);
            continue;
        }
        // A negative result fails the group, 0 means the key is unknown and is skipped, and a
        // positive one means it was handled. parseCommonValues uses other codes, 0 for refused and
        // -1 for not shared, so its result must be translated before it is returned from otherKey.
        int handled = otherKey ? otherKey(entry) : 0;
        if (handled < 0) return false;
        if (handled == 0) {
            log()->logDebug("Skipping the '" + key + "' setting of the " + group + " section; it isn't one we use.");
        }
    }
    return true;
}

// The lambda keeps this, the key pointer and a reference to field, none of them copied in depth.
// The object, the key text and the field must therefore outlive the reader; the same holds for the
// other typed key helpers.
NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfigurationSettingsBase::stringKey(const char* key, std::string& field) {
    return {key, [this, key, &field](Variant* entry, std::string& shown) {
                if (!getStringFromDictionaryVariant(key, entry, field)) return false;
                shown = field;
                return true;
            }};
}

NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfigurationSettingsBase::boolKey(const char* key, bool& field) {
    return {key, [this, key, &field](Variant* entry, std::string& shown) {
                if (!getBoolFromDictionaryVariant(key, entry, field)) return false;
                shown = StringTools::stringFromBool(field);
                return true;
            }};
}

NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfigurationSettingsBase::int32Key(const char* key, int& field) {
    return {key, [this, key, &field](Variant* entry, std::string& shown) {
                if (!getInt32FromDictionaryVariant(key, entry, field)) return false;
                shown = std::to_string(field);
                return true;
            }};
}

// The field stays unsigned, but the log text is signed: 4294967295 is shown as -1.
NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfigurationSettingsBase::uint32Key(const char* key, unsigned int& field) {
    return {key, [this, key, &field](Variant* entry, std::string& shown) {
                if (!getUInt32FromDictionaryVariant(key, entry, field)) return false;
                shown = std::to_string(static_cast<int>(field));
                return true;
            }};
}

NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfigurationSettingsBase::uint64Key(const char* key, unsigned long long& field) {
    return {key, [this, key, &field](Variant* entry, std::string& shown) {
                if (!getUInt64FromDictionaryVariant(key, entry, field)) return false;
                shown = std::to_string(field);
                return true;
            }};
}

// shownText is logged in place of the entries, and its pointer is kept, so the text must live as
// long as the reader.
NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfigurationSettingsBase::stringListKey(const char* key, std::vector<std::string>& field,
                                                                 const char* shownText) {
    return {key, [this, key, &field, shownText](Variant* entry, std::string& shown) {
                if (!getStringArrayFromDictionaryVariant(key, entry, field)) return false;
                shown = shownText;
                return true;
            }};
}

// The value is handed to maskValue before the reader returns, and so before parseGroupEntries logs
// the element. The shown text is fixed, so that line doesn't carry the value; field still receives
// it unchanged.
NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfigurationSettingsBase::secretKey(const char* key, std::string& field, const char* marker) {
    return {key, [this, key, &field, marker](Variant* entry, std::string& shown) {
                if (!getStringFromDictionaryVariant(key, entry, field)) return false;
                maskValue(field, marker);
                shown = "<Removed>";
                return true;
            }};
}

// Accepts the key without looking at its value, so a value of an unexpected type can't fail the
// group. Leaving the key out of the readers would instead pass it to otherKey.
NetworkManagerConfigurationSettingsBase::KeyReader NetworkManagerConfigurationSettingsBase::notedKey(const char* key, const char* shownText) {
    return {key, [shownText](Variant*, std::string& shown) {
                shown = shownText;
                return true;
            }};
}

// Lets a builder's result be passed in unchecked: a null leaves the group as it was and becomes a
// logged failure.
bool NetworkManagerConfigurationSettingsBase::appendEntry(Variant* group, Variant* entry, const char* failure) {
    if (entry == nullptr) {
        log()->logError(failure);
        return false;
    }
    group->addToArray(entry);
    return true;
}

// An empty value is not registered, since it has no text to mask.
void NetworkManagerConfigurationSettingsBase::maskValue(const std::string& value, const char* marker) {
    if (!StringTools::stringIsEmpty(value)) log()->banish(value, marker);
}

// The label brings its own separator: "Method: " with "auto" gives two tabs, then "Method: auto"
// and a line break.
std::string NetworkManagerConfigurationSettingsBase::textLine(const std::string& label, const std::string& value) {
    return "\t\t" + label + value + "\n";
}

// An empty list still gives the label line; entries are indented one tab deeper than the label.
std::string NetworkManagerConfigurationSettingsBase::listLines(const std::string& label,
                                                               const std::vector<std::string>& entries) {
    std::string text = textLine(label, "");
    for (const std::string& entry : entries) text += "\t\t\t" + entry + "\n";
    return text;
}

// content is attached without the variant layer that keyedEntry adds. NetworkManager's connection
// settings have the type a{sa{sv}}, where a group name maps directly to its dictionary and only
// the values inside it are variants.
Variant* NetworkManagerConfigurationSettingsBase::makeGroupEntry(const char* group, Variant* content) {
    Variant* entry = new Variant();
    entry->setStringKeyedDictionary(group, content);
    return entry;
}

}  // namespace nrv
