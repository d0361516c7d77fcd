// Arbitrary bytes as the body of a D-Bus method return: libdbus validates the
// body against the signature when demarshalling, and whatever it accepts
// goes through the reply parser, as a reply from a peer would.
//
// Input: one byte of flags (bit 0: big-endian), one byte n, n bytes of
// signature, then the body.
#include <dbus/dbus.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dbus/dbushelperbase.h"
#include "dbus/variant.h"
#include "util/logger.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t value, bool big) {
    for (int i = 0; i < 4; ++i) {
        int shift = big ? (3 - i) * 8 : i * 8;
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void pad(std::vector<uint8_t>& out, std::size_t alignment) {
    while (out.size() % alignment != 0) out.push_back(0);
}

// A method-return header with REPLY_SERIAL and SIGNATURE fields.
std::vector<uint8_t> message(const std::string& signature, const uint8_t* body, std::size_t bodyLength, bool big) {
    std::vector<uint8_t> out;
    out.push_back(big ? 'B' : 'l');
    out.push_back(DBUS_MESSAGE_TYPE_METHOD_RETURN);
    out.push_back(0);
    out.push_back(1);
    put32(out, static_cast<uint32_t>(bodyLength), big);
    put32(out, 2, big);  // serial
    std::vector<uint8_t> fields;
    fields.push_back(DBUS_HEADER_FIELD_REPLY_SERIAL);
    fields.push_back(1);
    fields.push_back('u');
    fields.push_back(0);
    put32(fields, 1, big);
    if (!signature.empty()) {
        fields.push_back(DBUS_HEADER_FIELD_SIGNATURE);
        fields.push_back(1);
        fields.push_back('g');
        fields.push_back(0);
        fields.push_back(static_cast<uint8_t>(signature.size()));
        fields.insert(fields.end(), signature.begin(), signature.end());
        fields.push_back(0);
    }
    put32(out, static_cast<uint32_t>(fields.size()), big);
    out.insert(out.end(), fields.begin(), fields.end());
    pad(out, 8);
    out.insert(out.end(), body, body + bodyLength);
    return out;
}

const std::string& logPath() {
    static const std::string path = "/tmp/dbusreply_fuzz-" + std::to_string(getpid()) + ".log";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The parser logs its refusals; lines held before a log file is open
    // would pile up in memory over millions of runs, so they go to a file
    // that is emptied now and then.
    nrv::Logger::getInstance()->create(logPath(), "dbusreply_fuzz", "1");
    // A run that ends normally leaves nothing behind; after a crash the log stays for a look.
    std::atexit([] {
        unlink(logPath().c_str());
        unlink((logPath() + ".old").c_str());
    });
    nrv::Logger::getInstance()->setDebugLogging(false);
    nrv::Logger::getInstance()->setExcessiveLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static unsigned long runs = 0;
    if (++runs % 100000 == 0) truncate(logPath().c_str(), 0);
    if (size < 2) return 0;
    const bool big = (data[0] & 1) != 0;
    std::size_t signatureLength = data[1];
    if (size < 2 + signatureLength) return 0;
    std::string signature(reinterpret_cast<const char*>(data + 2), signatureLength);
    if (signature.find('\0') != std::string::npos) return 0;
    const uint8_t* body = data + 2 + signatureLength;
    std::size_t bodyLength = size - 2 - signatureLength;
    std::vector<uint8_t> bytes = message(signature, body, bodyLength, big);

    DBusError error;
    dbus_error_init(&error);
    DBusMessage* received =
        dbus_message_demarshal(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), &error);
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    if (received == nullptr) return 0;
    nrv::Variant* tree = nullptr;
    if (nrv::DBusHelperBase::parseMessageArguments(received, nullptr, &tree)) {
        // Walk the tree as callers do.
        volatile std::size_t length = tree->getTypeAsString().size();
        (void)length;
    }
    delete tree;
    dbus_message_unref(received);
    return 0;
}
