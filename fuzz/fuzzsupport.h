// Shared by the fuzz targets: the process log and the bytes of a D-Bus method return around a
// fuzzed body.
#pragma once

#include <dbus/dbus.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "util/logger.h"

namespace nrvfuzz {

inline std::string logPath(const char* target) {
    return std::string("/tmp/") + target + "-" + std::to_string(getpid()) + ".log";
}

// The code under test logs its refusals; lines held before a log file is open would pile up in
// memory over millions of runs, so they go to a file that restart() empties now and then. A run
// that ends normally leaves nothing behind; after a crash the log stays for a look.
inline void openLog(const char* target, bool debug) {
    nrv::Logger::getInstance()->create(logPath(target), target, "1");
    static const char* name = target;  // one target per process
    std::atexit([] {
        unlink(logPath(name).c_str());
        unlink((logPath(name) + ".old").c_str());
    });
    nrv::Logger::getInstance()->setDebugLogging(debug);
    nrv::Logger::getInstance()->setExcessiveLogging(false);
}

// Empties the log file and forgets the values registered for masking.
inline void restartLog(const char* target, bool debug) {
    nrv::Logger::getInstance()->close();
    truncate(logPath(target).c_str(), 0);
    nrv::Logger::getInstance()->create(logPath(target), target, "1");
    nrv::Logger::getInstance()->setDebugLogging(debug);
}

inline void put32(std::vector<uint8_t>& out, uint32_t value, bool big) {
    for (int i = 0; i < 4; ++i) {
        int shift = big ? (3 - i) * 8 : i * 8;
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

inline void pad(std::vector<uint8_t>& out, std::size_t alignment) {
    while (out.size() % alignment != 0) out.push_back(0);
}

// A method-return header with REPLY_SERIAL and SIGNATURE fields, then the body.
inline std::vector<uint8_t> replyMessage(const std::string& signature, const uint8_t* body, std::size_t bodyLength,
                                         bool big) {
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

// The received message libdbus makes of those bytes (it validates the body against the
// signature), or null when it refuses them. The caller unrefs it.
inline DBusMessage* demarshalReply(const std::string& signature, const uint8_t* body, std::size_t bodyLength,
                                   bool big) {
    std::vector<uint8_t> bytes = replyMessage(signature, body, bodyLength, big);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* received =
        dbus_message_demarshal(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), &error);
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    return received;
}

}  // namespace nrvfuzz
