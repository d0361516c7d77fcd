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
#include "fuzz/fuzzsupport.h"
#include "util/logger.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nrvfuzz::openLog("dbusreply_fuzz", false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static unsigned long runs = 0;
    if (++runs % 100000 == 0) truncate(nrvfuzz::logPath("dbusreply_fuzz").c_str(), 0);
    if (size < 2) return 0;
    const bool big = (data[0] & 1) != 0;
    std::size_t signatureLength = data[1];
    if (size < 2 + signatureLength) return 0;
    std::string signature(reinterpret_cast<const char*>(data + 2), signatureLength);
    if (signature.find('\0') != std::string::npos) return 0;
    const uint8_t* body = data + 2 + signatureLength;
    std::size_t bodyLength = size - 2 - signatureLength;
    DBusMessage* received = nrvfuzz::demarshalReply(signature, body, bodyLength, big);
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
