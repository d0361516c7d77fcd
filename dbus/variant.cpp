/*
 * Holds one D-Bus value as a node of a tree: a kind tag selects whether the content lies in the
 * shared payload, the child list or the dictionary value. Each setter first frees the old content
 * through releaseContent, then stores the new kind and value, so a node can be reused for another
 * kind. Containers own the nodes given to them and delete them recursively. Getters hand out
 * borrowed pointers, except takeFromArrayIndex, which passes ownership to the caller.
 */
#include "dbus/variant.h"

#include <cstdlib>
#include <cstring>

namespace nrv {

namespace {

// Kind names as the log and error lines show them, by kind number.
constexpr const char* kKindNames[] = {
    "NONE!", "string", "uint32", "array/", "bool", "string keyed dictionary[",
    "byte", "uint64", "variant/", "int32", "struct", "int64", "int16", "uint16", "double",
};

// The copy comes from malloc, so releaseContent must pair it with free, not delete. When strdup
// runs out of memory the result is null, which getString turns into an empty string.
char* copyText(const std::string& text) {
    // strdup stops at the first NUL, as the stored text must.
    return strdup(text.c_str());
}

}  // namespace

Variant::Variant() { payload.uint64Value = 0; }

Variant::~Variant() { releaseContent(); }

// Frees what the current kind owns but leaves kind as it was, so a setter must assign the new kind
// straight afterwards; otherwise the tag would describe content that is gone.
void Variant::releaseContent() {
    switch (kind) {
    case KIND_STRING:
        free(payload.text);
        break;
    case KIND_ARRAY:
    case KIND_STRUCT:
        // Slots emptied by takeFromArrayIndex are null here, and deleting null does nothing.
        for (Variant* child : children) delete child;
        children.clear();
        break;
    case KIND_STRING_KEYED_DICTIONARY:
        free(payload.text);
        delete dictionaryValue;
        dictionaryValue = nullptr;
        break;
    case KIND_VARIANT:
        delete payload.inner;
        break;
    default:
        break;
    }
    // Clears the freed pointer, and also the bytes that a narrower value stored next would not
    // overwrite.
    payload.uint64Value = 0;
}

bool Variant::isSet() const { return kind != KIND_UNSET; }
bool Variant::isString() const { return kind == KIND_STRING; }
bool Variant::isUInt32() const { return kind == KIND_UINT32; }
bool Variant::isArray() const { return kind == KIND_ARRAY; }
bool Variant::isBool() const { return kind == KIND_BOOL; }
bool Variant::isStringKeyedDictionary() const { return kind == KIND_STRING_KEYED_DICTIONARY; }
bool Variant::isByte() const { return kind == KIND_BYTE; }
bool Variant::isUInt64() const { return kind == KIND_UINT64; }
bool Variant::isInt64() const { return kind == KIND_INT64; }
bool Variant::isVariant() const { return kind == KIND_VARIANT; }
bool Variant::isInt32() const { return kind == KIND_INT32; }
bool Variant::isStruct() const { return kind == KIND_STRUCT; }
bool Variant::isInt16() const { return kind == KIND_INT16; }
bool Variant::isUInt16() const { return kind == KIND_UINT16; }
bool Variant::isDouble() const { return kind == KIND_DOUBLE; }

// An array whose single slot is null counts as empty too, for instance after takeFromArrayIndex(0)
// on a one-element array, although getArrayLength still returns 1.
bool Variant::isEmptyArray() const {
    if (kind != KIND_ARRAY) return false;
    return children.empty() || (children.size() == 1 && children[0] == nullptr);
}

// For a dictionary node this returns its key, which getTypeAsString relies on.
std::string Variant::getString() const {
    if ((kind == KIND_STRING || kind == KIND_STRING_KEYED_DICTIONARY) && payload.text != nullptr) {
        return payload.text;
    }
    return "";
}

// A node of another kind yields 4294967295 here, where the other integer getters yield 0. A stored
// 4294967295 looks the same, so isUInt32 is needed to tell them apart.
uint32_t Variant::getUInt32() const { return kind == KIND_UINT32 ? payload.uint32Value : 0xFFFFFFFFu; }
// Goes by the payload alone without looking at the kind; an empty array reads as false because its
// payload is zero.
bool Variant::getBool() const { return (payload.uint64Value & 0xFFu) != 0; }
uint8_t Variant::getByte() const { return kind == KIND_BYTE ? payload.byteValue : 0; }
uint64_t Variant::getUInt64() const { return kind == KIND_UINT64 ? payload.uint64Value : 0; }
int64_t Variant::getInt64() const { return kind == KIND_INT64 ? payload.int64Value : 0; }
int32_t Variant::getInt32() const { return kind == KIND_INT32 ? payload.int32Value : 0; }
int16_t Variant::getInt16() const { return kind == KIND_INT16 ? payload.int16Value : 0; }
uint16_t Variant::getUInt16() const { return kind == KIND_UINT16 ? payload.uint16Value : 0; }
double Variant::getDouble() const { return kind == KIND_DOUBLE ? payload.doubleValue : 0.0; }
Variant* Variant::getVariant() const { return kind == KIND_VARIANT ? payload.inner : nullptr; }

bool Variant::containsDictionary() const {
    return kind == KIND_STRING_KEYED_DICTIONARY && dictionaryValue != nullptr;
}

Variant* Variant::getDictionary() const {
    return kind == KIND_STRING_KEYED_DICTIONARY ? dictionaryValue : nullptr;
}

// Serves arrays and structs alike, and needs no kind check because releaseContent empties the list
// before a node changes kind. Null means either an index past the end or a slot that holds no
// node.
Variant* Variant::getFromArrayIndex(unsigned int index) const {
    return index < children.size() ? children[index] : nullptr;
}

Variant* Variant::getFromStructIndex(unsigned int index) const { return getFromArrayIndex(index); }

// The slot stays in the list as null, so the length and the indexes of the other children do not
// change. The caller must delete the returned node.
Variant* Variant::takeFromArrayIndex(unsigned int index) {
    if (index >= children.size()) return nullptr;
    Variant* child = children[index];
    children[index] = nullptr;
    return child;
}

unsigned int Variant::getArrayLength() const { return static_cast<unsigned int>(children.size()); }

unsigned int Variant::getStructLength() const { return getArrayLength(); }

// Builds the name recursively, following only the first child of an array: a dictionary node with
// key "mtu" holding a variant of a uint32 gives "string keyed dictionary[mtu]/variant/uint32". A
// struct gives just "struct", without its members.
std::string Variant::getTypeAsString() const {
    // Keeps the table lookup in bounds; a kind added after KIND_DOUBLE needs this limit moved as
    // well as a new name.
    if (kind < KIND_UNSET || kind > KIND_DOUBLE) return "UNKNOWN";
    std::string text = kKindNames[kind];
    // The walk never follows a missing node; it names the gap instead.
    switch (kind) {
    case KIND_ARRAY:
        if (children.empty()) return text + "unknown (empty array)";
        return text + (children[0] != nullptr ? children[0]->getTypeAsString() : "NULL");
    case KIND_STRING_KEYED_DICTIONARY:
        text += getString() + "]/";
        return text + (dictionaryValue != nullptr ? dictionaryValue->getTypeAsString() : "NULL");
    case KIND_VARIANT:
        return text + (payload.inner != nullptr ? payload.inner->getTypeAsString() : "NULL");
    default:
        return text;
    }
}

void Variant::setString(std::string text) {
    releaseContent();
    kind = KIND_STRING;
    payload.text = copyText(text);
}

void Variant::setUInt32(uint32_t value) {
    releaseContent();
    kind = KIND_UINT32;
    payload.uint32Value = value;
}

void Variant::setBool(bool value) {
    releaseContent();
    kind = KIND_BOOL;
    payload.boolValue = value ? 1 : 0;
}

void Variant::setByte(uint8_t value) {
    releaseContent();
    kind = KIND_BYTE;
    payload.byteValue = value;
}

void Variant::setUInt64(uint64_t value) {
    releaseContent();
    kind = KIND_UINT64;
    payload.uint64Value = value;
}

void Variant::setInt64(int64_t value) {
    releaseContent();
    kind = KIND_INT64;
    payload.int64Value = value;
}

void Variant::setInt32(int32_t value) {
    releaseContent();
    kind = KIND_INT32;
    payload.int32Value = value;
}

void Variant::setInt16(int16_t value) {
    releaseContent();
    kind = KIND_INT16;
    payload.int16Value = value;
}

void Variant::setUInt16(uint16_t value) {
    releaseContent();
    kind = KIND_UINT16;
    payload.uint16Value = value;
}

void Variant::setDouble(double value) {
    releaseContent();
    kind = KIND_DOUBLE;
    payload.doubleValue = value;
}

// Takes ownership of value, which may be null. It must not be a node already held below this one,
// since the old content is deleted before value is stored.
void Variant::setStringKeyedDictionary(std::string key, Variant* value) {
    if (value == this) return;  // a node can never own itself
    releaseContent();
    kind = KIND_STRING_KEYED_DICTIONARY;
    payload.text = copyText(key);
    dictionaryValue = value;
}

// Ownership and the restriction on nodes already held are the same as for
// setStringKeyedDictionary.
void Variant::setVariant(Variant* inner) {
    if (inner == this) return;
    releaseContent();
    kind = KIND_VARIANT;
    payload.inner = inner;
}

// The way to get an array with no elements, as addToArray creates one only together with its first
// child. Existing children are deleted.
void Variant::setEmptyArray() {
    releaseContent();
    kind = KIND_ARRAY;
}

// Appends to an existing array, but a node of any other kind, a struct included, first loses its
// content and becomes an array. The child belongs to this node from then on; a null child still
// takes up a slot.
void Variant::addToArray(Variant* child) {
    if (child == this) return;
    if (kind != KIND_ARRAY) {
        releaseContent();
        kind = KIND_ARRAY;
    }
    children.push_back(child);
}

void Variant::addToStruct(Variant* child) {
    if (child == this) return;
    if (kind != KIND_STRUCT) {
        releaseContent();
        kind = KIND_STRUCT;
    }
    children.push_back(child);
}

}  // namespace nrv
