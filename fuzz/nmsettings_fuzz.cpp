// Arbitrary bodies of a GetSettings reply (a stored profile is outside input) through the reply
// parser into the connection settings model: every group reader, the IP groups' readers that the
// container passes over included, then the writer and the text of what was read.
//
// Input: one byte of flags (bit 0: big-endian), then the body of an a{sa{sv}} reply.
#include <dbus/dbus.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dbus/dbushelperbase.h"
#include "dbus/variant.h"
#include "fuzz/fuzzsupport.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "nmconfig/networkmanagerconfigurationipv4.h"
#include "nmconfig/networkmanagerconfigurationipv6.h"
#include "os/networkinterfacedata.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

namespace {

nrv::RuntimeData* session() {
    static nrv::RuntimeData* runtime = [] {
        auto* data = new nrv::RuntimeData();
        nrv::NetworkInterfaceData record;
        record.macAddress = "02:00:00:00:00:01";
        data->setSelectedInterface(&record);
        return data;
    }();
    return runtime;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Debug lines are where the readers show values: keep them on so that their texts are built.
    nrvfuzz::openLog("nmsettings_fuzz", true);
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static unsigned long runs = 0;
    // Every password read is registered for masking: start the list afresh now and then.
    if (++runs % 20000 == 0) nrvfuzz::restartLog("nmsettings_fuzz", true);
    if (size < 1) return 0;
    const bool big = (data[0] & 1) != 0;
    DBusMessage* received = nrvfuzz::demarshalReply("a{sa{sv}}", data + 1, size - 1, big);
    if (received == nullptr) return 0;
    nrv::Variant* raw = nullptr;
    if (nrv::DBusHelperBase::parseMessageArguments(received, nullptr, &raw) && raw != nullptr) {
        std::unique_ptr<nrv::Variant> reply(raw);
        nrv::Variant* settings = reply->getFromArrayIndex(0);
        nrv::NetworkManagerConfiguration model(session());
        if (model.buildFromVariant(settings)) {
            std::unique_ptr<nrv::Variant> written(model.getVariantConfig());
            volatile std::size_t length = model.toString().size();
            // The phase-2 references are read as text out of arbitrary bytes.
            if (const nrv::NetworkManagerConfiguration8021X* dot1x = model.get8021X()) {
                length = dot1x->getPhase2CaCertPath().size() + dot1x->getPhase2ClientCertPath().size() +
                         dot1x->getPhase2PrivateKeyPath().size();
            }
            (void)length;
        }
        for (unsigned int i = 0; settings != nullptr && i < settings->getArrayLength(); ++i) {
            nrv::Variant* group = settings->getFromArrayIndex(i);
            if (group == nullptr || !group->containsDictionary()) continue;
            if (group->getString() == "ipv4") {
                nrv::NetworkManagerConfigurationIPv4 ipv4(session());
                ipv4.parseData(group->getDictionary());
                volatile std::size_t length = ipv4.toString().size();
                (void)length;
            } else if (group->getString() == "ipv6") {
                nrv::NetworkManagerConfigurationIPv6 ipv6(session());
                ipv6.parseData(group->getDictionary());
                volatile std::size_t length = ipv6.toString().size();
                (void)length;
            }
        }
    }
    dbus_message_unref(received);
    return 0;
}
