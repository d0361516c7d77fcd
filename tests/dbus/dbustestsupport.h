// Shared by the D-Bus tests: tree builders, tree comparison and log capture.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"
#include "dbus/variant.h"
#include "util/logger.h"

namespace nrvtest {

using nrv::Variant;

// Builds, compares and searches Variant trees for the D-Bus tests, and gives them access to the
// log. The builders return heap objects that are nested from the inside out, and tests then hold
// the finished root in a unique_ptr. LogCapture works on the one logger of the process and
// remembers a position in it, so a test sees what was written after its mark. The rest reaches
// NetworkManager objects and reads the variables of the test bed.
inline Variant* str(const std::string& text) { Variant* v = new Variant(); v->setString(text); return v; }
inline Variant* u32(uint32_t value) { Variant* v = new Variant(); v->setUInt32(value); return v; }
inline Variant* i32(int32_t value) { Variant* v = new Variant(); v->setInt32(value); return v; }
inline Variant* u64(uint64_t value) { Variant* v = new Variant(); v->setUInt64(value); return v; }
inline Variant* i64(int64_t value) { Variant* v = new Variant(); v->setInt64(value); return v; }
inline Variant* byte(uint8_t value) { Variant* v = new Variant(); v->setByte(value); return v; }
inline Variant* boolean(bool value) { Variant* v = new Variant(); v->setBool(value); return v; }
inline Variant* var(Variant* inner) { Variant* v = new Variant(); v->setVariant(inner); return v; }
// A dictionary is an array() of these. For a{sv} the value has to be wrapped in var(), as in
// entry("id", var(str("Office"))); for the outer level of a{sa{sv}} it is a plain array().
inline Variant* entry(const std::string& key, Variant* value) {
    Variant* v = new Variant();
    v->setStringKeyedDictionary(key, value);
    return v;
}
// With no children nothing is added, so the result is still a Variant as its constructor left it.
// The same goes for bytes("") and strings({}).
inline Variant* array(std::vector<Variant*> children) {
    Variant* v = new Variant();
    for (Variant* child : children) v->addToArray(child);
    return v;
}
inline Variant* structure(std::vector<Variant*> children) {
    Variant* v = new Variant();
    for (Variant* child : children) v->addToStruct(child);
    return v;
}
// The length comes from the string object, not from a terminator, so a zero byte inside the data
// becomes an element like any other.
inline Variant* bytes(const std::string& data) {
    Variant* v = new Variant();
    for (unsigned char c : data) v->addToArray(byte(c));
    return v;
}
inline Variant* strings(std::vector<std::string> texts) {
    Variant* v = new Variant();
    for (const std::string& text : texts) v->addToArray(str(text));
    return v;
}

// Structural equality; a struct sent comes back as an array, so a struct on
// the left may match an array on the right when sentStructs is true.
inline bool sameTree(const Variant* a, const Variant* b, bool sentStructs = false) {
    // Two missing nodes are equal, a missing and a present one are not. The recursive calls below
    // rely on this when a child is null.
    if (a == nullptr || b == nullptr) return a == b;
    // The exception works in one direction: the struct that was sent must be a, the array that
    // came back must be b.
    bool structAsArray = sentStructs && a->isStruct() && b->isArray();
    if (a->getKind() != b->getKind() && !structAsArray) return false;
    switch (a->getKind()) {
    case Variant::KIND_STRING: return a->getString() == b->getString();
    case Variant::KIND_UINT32: return a->getUInt32() == b->getUInt32();
    case Variant::KIND_BOOL: return a->getBool() == b->getBool();
    case Variant::KIND_BYTE: return a->getByte() == b->getByte();
    case Variant::KIND_UINT64: return a->getUInt64() == b->getUInt64();
    case Variant::KIND_INT32: return a->getInt32() == b->getInt32();
    case Variant::KIND_INT64: return a->getInt64() == b->getInt64();
    case Variant::KIND_VARIANT: return sameTree(a->getVariant(), b->getVariant(), sentStructs);
    case Variant::KIND_STRING_KEYED_DICTIONARY:
        return a->getString() == b->getString() && sameTree(a->getDictionary(), b->getDictionary(), sentStructs);
    case Variant::KIND_ARRAY:
    case Variant::KIND_STRUCT:
        // Equal lengths are checked first, so the index stays in range for both sides. Order
        // counts: the same entries in another order are not equal.
        if (a->getArrayLength() != b->getArrayLength()) return false;
        for (unsigned int i = 0; i < a->getArrayLength(); ++i) {
            if (!sameTree(a->getFromArrayIndex(i), b->getFromArrayIndex(i), sentStructs)) return false;
        }
        return true;
    // For the remaining kinds it is enough that the kinds agree.
    default: return true;
    }
}

// The value of key in an a{sv}-like array of entries (the entry's value).
inline Variant* lookUp(Variant* dictionary, const std::string& key) {
    if (dictionary == nullptr) return nullptr;
    for (unsigned int i = 0; i < dictionary->getArrayLength(); ++i) {
        Variant* e = dictionary->getFromArrayIndex(i);
        // The first match wins if a key occurs twice, and elements that are not entries are
        // skipped. For an a{sv} entry the result is still the variant wrapper, so the caller has
        // to unwrap it.
        if (e != nullptr && e->isStringKeyedDictionary() && e->getString() == key) return e->getDictionary();
    }
    return nullptr;
}

// Every log line, debug and excessive ones included, goes to a file of this
// process; tests read back what was written after their mark.
class LogCapture {
public:
    LogCapture() {
        nrv::Logger* logger = nrv::Logger::getInstance();
        static bool opened = false;
        if (!opened) {
            static std::string path = "/tmp/nrv-dbus-test-" + std::to_string(getpid()) + ".log";
            logger->create(path, "dbustest", "1");
            opened = true;
            // atexit() takes a plain function, so the lambda cannot capture, and path has to be
            // static. Because path was constructed before this registration, it is destroyed only
            // after the handler has run.
            std::atexit([] {
                unlink(path.c_str());
                unlink((path + ".old").c_str());
            });
        }
        // Set by every LogCapture, not just the first, because the logger is shared and its
        // settings may have changed since.
        logger->setDebugLogging(true);
        logger->setExcessiveLogging(true);
        mark();
    }
    void mark() { start = nrv::Logger::getInstance()->getLogLines().size(); }
    std::vector<std::string> lines() const {
        std::vector<std::string> all = nrv::Logger::getInstance()->getLogLines();
        // If the log has become shorter than the mark, the position means nothing any more and all
        // lines are returned.
        if (start > all.size()) return all;
        return std::vector<std::string>(all.begin() + static_cast<long>(start), all.end());
    }
    bool contains(const std::string& text) const {
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos) ++n;
        }
        return n;
    }
    std::string dump() const {
        std::string text;
        for (const std::string& line : lines()) text += line + "\n";
        return text;
    }

private:
    std::size_t start = 0;
};

// One object of the bed's NetworkManager, called through the proxy base directly (no signals).
class NetworkManagerObject : public nrv::DBusCallerHelperBase {
public:
    NetworkManagerObject(std::string path, std::string interface) : nrv::DBusCallerHelperBase(nullptr, nullptr) {
        serviceName = "org.freedesktop.NetworkManager";
        objectPath = path;
        dbusInterface = interface;
    }
};

// A variable the test bed sets; "" when it is not set.
inline std::string bedValue(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace nrvtest
