// The tree-shaped value of everything exchanged over D-Bus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nrv {

// One node of a value tree. A node is made with new, given its value by one
// setter (or by adding children) and owns everything below it: deleting the
// root deletes the whole tree. Getters hand out borrowed pointers. No locking:
// a tree is used by one thread at a time.
//
// A D-Bus a{sv} is an array of string-keyed dictionary entries whose values are
// variant nodes; a{sa{sv}} is an array of entries whose values are a{sv}
// arrays; ay is an array of byte nodes. An object path is held as a string.
//
// An empty D-Bus array is an array node without children (setEmptyArray).
// Readers also accept an array whose one child is null as empty
// (isEmptyArray covers both).
class Variant {
public:
    // Kind numbers, in the order of the D-Bus types they stand for.
    static constexpr int32_t KIND_UNSET = 0;
    static constexpr int32_t KIND_STRING = 1;
    static constexpr int32_t KIND_UINT32 = 2;
    static constexpr int32_t KIND_ARRAY = 3;
    static constexpr int32_t KIND_BOOL = 4;
    static constexpr int32_t KIND_STRING_KEYED_DICTIONARY = 5;
    static constexpr int32_t KIND_BYTE = 6;
    static constexpr int32_t KIND_UINT64 = 7;
    static constexpr int32_t KIND_VARIANT = 8;
    static constexpr int32_t KIND_INT32 = 9;
    static constexpr int32_t KIND_STRUCT = 10;
    static constexpr int32_t KIND_INT64 = 11;
    static constexpr int32_t KIND_INT16 = 12;
    static constexpr int32_t KIND_UINT16 = 13;
    static constexpr int32_t KIND_DOUBLE = 14;

    Variant();
    ~Variant();

    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    int32_t getKind() const { return kind; }

    bool isSet() const;
    bool isString() const;
    bool isUInt32() const;
    bool isArray() const;
    bool isBool() const;
    bool isStringKeyedDictionary() const;
    bool isByte() const;
    bool isUInt64() const;
    bool isInt64() const;
    bool isVariant() const;
    bool isInt32() const;
    bool isStruct() const;
    bool isInt16() const;
    bool isUInt16() const;
    bool isDouble() const;
    // An array with no children, or with exactly one null child.
    bool isEmptyArray() const;

    std::string getString() const;  // text of a string node, key of an entry
    uint32_t getUInt32() const;     // 4294967295 on another kind
    bool getBool() const;           // no kind test: callers test isBool first
    uint8_t getByte() const;
    uint64_t getUInt64() const;
    int64_t getInt64() const;
    int32_t getInt32() const;
    int16_t getInt16() const;    // 0 on another kind, as the other numbers
    uint16_t getUInt16() const;
    double getDouble() const;
    Variant* getVariant() const;
    bool containsDictionary() const;
    Variant* getDictionary() const;
    Variant* getFromArrayIndex(unsigned int index) const;
    Variant* getFromStructIndex(unsigned int index) const;
    // Hands the child at index over to the caller, leaving a null child in
    // its place (the length does not change); null when there is none.
    Variant* takeFromArrayIndex(unsigned int index);
    unsigned int getArrayLength() const;
    unsigned int getStructLength() const;
    std::string getTypeAsString() const;

    // Each setter releases the current content first. Node pointers passed in
    // become owned by this node.
    void setString(std::string text);  // ends at the first NUL character
    void setUInt32(uint32_t value);
    void setBool(bool value);
    void setByte(uint8_t value);
    void setUInt64(uint64_t value);
    void setInt64(int64_t value);
    void setInt32(int32_t value);
    void setInt16(int16_t value);
    void setUInt16(uint16_t value);
    void setDouble(double value);
    void setStringKeyedDictionary(std::string key, Variant* value);
    void setVariant(Variant* inner);
    // An array without children: the image of an empty D-Bus array.
    void setEmptyArray();

    void addToArray(Variant* child);
    void addToStruct(Variant* child);

private:
    void releaseContent();

    int32_t kind = KIND_UNSET;
    std::vector<Variant*> children;
    Variant* dictionaryValue = nullptr;
    union Payload {
        char* text;
        uint32_t uint32Value;
        unsigned char boolValue;
        uint8_t byteValue;
        uint64_t uint64Value;
        int64_t int64Value;
        int32_t int32Value;
        int16_t int16Value;
        uint16_t uint16Value;
        double doubleValue;
        Variant* inner;
    } payload;
};

}  // namespace nrv
