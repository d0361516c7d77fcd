// Typed readers and builders of NetworkManager settings values, shared by every setting group.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nrv {

class RuntimeData;
class Variant;

// Base of every setting group of one NetworkManager connection. A group's content (D-Bus a{sv})
// is an array of string-keyed entries whose values are variant nodes wrapping the value node.
//
// Readers never take ownership of the nodes they are given; builders return a new entry that the
// caller owns. Every failure is one error line and a false or null result.
class NetworkManagerConfigurationSettingsBase {
public:
    // A byte block read whole; data comes from calloc and is released with free by its holder.
    struct _binaryBlob {
        unsigned int length = 0;
        unsigned char* data = nullptr;
    };

    explicit NetworkManagerConfigurationSettingsBase(RuntimeData* runtimeData);

    // Value readers: they take the value node (the node inside the variant). Each scalar reader
    // accepts exactly one kind and converts nothing.
    bool parseStringVariant(Variant* value, std::string& out);
    bool parseBoolVariant(Variant* value, bool& out);
    bool parseInt32Variant(Variant* value, int& out);
    bool parseUInt32Variant(Variant* value, unsigned int& out);
    bool parseInt64Variant(Variant* value, long long& out);
    bool parseUInt64Variant(Variant* value, unsigned long long& out);

    // ay of exactly six bytes; bytes before a bad element are already written.
    bool parseMacAddressVariant(Variant* value, unsigned char* out);
    // ay into a new calloc'ed block of length + 2 bytes (two NULs after the bytes).
    bool parseByteArrayVariant(Variant* value, char** data, unsigned int& length);
    // ay as text up to its first NUL byte.
    bool parseByteArrayVariantToString(Variant* value, std::string& out);
    bool parseBinaryBlobVariant(Variant* value, _binaryBlob& out);
    // as into a list; an empty array (no child, or a null first child) gives an empty list.
    bool parseStringArrayVariant(Variant* value, std::vector<std::string>& out);

    // True when the entry holds a variant node as its value. key is only used in messages.
    bool checkDictionaryVariant(std::string key, Variant* entry);

    // Keyed getters: the entry check, then the value reader on the variant's content.
    bool getStringFromDictionaryVariant(std::string key, Variant* entry, std::string& out);
    bool getBoolFromDictionaryVariant(std::string key, Variant* entry, bool& out);
    bool getInt32FromDictionaryVariant(std::string key, Variant* entry, int& out);
    bool getUInt32FromDictionaryVariant(std::string key, Variant* entry, unsigned int& out);
    bool getUInt64FromDictionaryVariant(std::string key, Variant* entry, unsigned long long& out);
    bool getMacAddressFromDictionaryVariant(std::string key, Variant* entry, unsigned char* out);
    // Every byte kept, NUL bytes included.
    bool getStringFromByteArrayDictionaryVariant(std::string key, Variant* entry, std::string& out);
    bool getStringArrayFromDictionaryVariant(std::string key, Variant* entry, std::vector<std::string>& out);

    // Builders of one entry (key, variant, value); null for a blank key. An empty list or a zero
    // length gives an array without children.
    Variant* buildStringKeyedStringValue(std::string key, std::string value);
    Variant* buildStringKeyedBooleanValue(std::string key, bool value);
    Variant* buildStringKeyedUInt32Value(std::string key, unsigned int value);
    Variant* buildStringKeyedInt32Value(std::string key, int value);
    Variant* buildStringKeyedStringArrayValue(std::string key, std::vector<std::string> values);
    Variant* buildStringKeyedByteArrayValue(std::string key, const char* data, unsigned int length);

protected:
    // One key a group reader knows: reads the entry into the group and sets the text its debug
    // line shows (a secret shows as "<Removed>"). False when the value is refused; the reader has
    // logged why.
    struct KeyReader {
        const char* key;
        std::function<bool(Variant* entry, std::string& shown)> read;
    };

    // Walks a group's entries: each key in readers is read; any other goes to otherKey when given
    // (1 read, 0 not its key, -1 refused). A key no one knows is skipped with a debug line:
    // NetworkManager adds keys with every release, and a profile must not become unreadable
    // because of a key the program never writes. group names the group in the lines.
    // Readers of the common shapes: the field is filled and the debug line shows the value
    // (numbers in signed decimal, as the log has always shown them).
    KeyReader stringKey(const char* key, std::string& field);
    KeyReader boolKey(const char* key, bool& field);
    KeyReader int32Key(const char* key, int& field);
    KeyReader uint32Key(const char* key, unsigned int& field);
    KeyReader uint64Key(const char* key, unsigned long long& field);
    // The line shows shown in place of the list.
    KeyReader stringListKey(const char* key, std::vector<std::string>& field, const char* shown);
    // A secret: masked in every later line under marker, shown as "<Removed>".
    KeyReader secretKey(const char* key, std::string& field, const char* marker);
    // A key only noted: its value is not looked at.
    static KeyReader notedKey(const char* key, const char* shown);

    bool parseGroupEntries(const std::string& group, Variant* content, const std::vector<KeyReader>& readers,
                           const std::function<int(Variant* entry)>& otherKey = nullptr);

    // Appends entry to group; false (entry and message logged) when the builder gave null.
    static bool appendEntry(Variant* group, Variant* entry, const char* failure);

    // Registers a secret with the logger's masking; blank values are not registered.
    static void maskValue(const std::string& value, const char* marker);

    // One line of a group's diagnostic text: two tabs, the label, the value.
    static std::string textLine(const std::string& label, const std::string& value);
    // A list in the diagnostic text: the label line, then one line per entry, three tabs deep.
    static std::string listLines(const std::string& label, const std::vector<std::string>& entries);

    // Makes the finished group entry key -> content; content becomes owned by the entry.
    static Variant* makeGroupEntry(const char* group, Variant* content);

    RuntimeData* runtimeData;
};

}  // namespace nrv
