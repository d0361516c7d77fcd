// Dictionaries of the settings model against the real NetworkManager of the 802.1X test bed:
// every kind of profile the program writes is accepted, stored and read back equal, wired
// 802.1X profiles really authenticate, and profiles NetworkManager made itself read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"
#include "dbus/variant.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfiguration80211wireless.h"
#include "nmconfig/networkmanagerconfiguration80211wirelesssecurity.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "nmconfig/networkmanagerconfiguration8023ethernet.h"
#include "nmconfig/networkmanagerconfigurationconnection.h"
#include "nmconfig/networkmanagerconfigurationipv4.h"
#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"
#include "tests/dbus/dbustestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// Passed as the interface name of the manager object at /org/freedesktop/NetworkManager. Settings,
// profile and device objects have interfaces of their own, which are written out where their
// proxies are made.
constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kSettingsPath = "/org/freedesktop/NetworkManager/Settings";
// Limit for a single D-Bus call. Activation goes on after its call has returned, so waitActivated
// has a separate limit in seconds.
constexpr int kTimeoutMs = 20000;

using Proxy = NetworkManagerObject;

// Reads the address from sysfs, where it is one line of text; getline drops the newline. For an
// interface that does not exist the stream fails to open and the result is empty, which the length
// check in SetUp turns into a failure.
std::string interfaceMac(const std::string& name) {
    std::ifstream in("/sys/class/net/" + name + "/address");
    std::string mac;
    std::getline(in, mac);
    return mac;
}

// The bed's wired interface as the selected interface of a session.
class Bed : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so outside the bed no test
        // gets as far as calling NetworkManager.
        ASSERT_FALSE(bedValue("NMTB_IFACE").empty()) << "not inside the test bed";
        NetworkInterfaceData record;
        record.interfaceName = bedValue("NMTB_IFACE");
        record.macAddress = interfaceMac(record.interfaceName);
        record.interfaceType = INTERFACE_TYPE_WIRED;
        // Six pairs of hex digits and five colons: 6 * 2 + 5 = 17.
        ASSERT_EQ(record.macAddress.size(), 17u);
        runtime.setSelectedInterface(&record);
    }

    // AddConnection; the new profile's path, or "" (with the log in the failure).
    std::string add(Variant* settings) {
        // The message must be built first, then given its argument, then sent. The caller keeps
        // the settings tree: the tests hold it in a unique_ptr and compare it with the stored
        // profile after this call. The checks are EXPECT because ASSERT needs a function returning
        // void, so callers must test the path for being empty.
        Proxy proxy(kSettingsPath, "org.freedesktop.NetworkManager.Settings");
        std::string path;
        EXPECT_TRUE(proxy.buildSystemDBusMessage("AddConnection"));
        EXPECT_TRUE(proxy.getDBusHelper()->variantParameter(settings));
        EXPECT_TRUE(proxy.getDBusHelper()->sendMessageForStringResult(kTimeoutMs, path)) << log.dump();
        return path;
    }

    // GetSettings (secrets empty) or GetSecrets (group given); the first argument, owned.
    Variant* fetch(const std::string& path, const char* secretsOf = nullptr) {
        // Each stored profile is a D-Bus object of its own, so the path picks the profile and the
        // call needs no id.
        Proxy connection(path, "org.freedesktop.NetworkManager.Settings.Connection");
        EXPECT_TRUE(connection.buildSystemDBusMessage(secretsOf != nullptr ? "GetSecrets" : "GetSettings"));
        // GetSecrets takes the name of one settings group, such as "802-1x", and answers for that
        // group alone. GetSettings takes no argument and leaves secrets out of its reply.
        if (secretsOf != nullptr) {
            EXPECT_TRUE(connection.getDBusHelper()->addStringArg(secretsOf));
        }
        Variant* reply = nullptr;
        EXPECT_TRUE(connection.getDBusHelper()->sendMessageForResponse(kTimeoutMs, &reply, false)) << log.dump();
        if (reply == nullptr) return nullptr;
        // The reply is an array of the call's result arguments, and both methods have one result,
        // the settings dictionary. It is copied before the reply is deleted, so what the caller
        // gets does not depend on the reply's tree. The result is null when the call failed or
        // came back with no argument.
        Variant* first = reply->getFromArrayIndex(0);
        Variant* copy = first != nullptr ? deepCopy(first) : nullptr;
        delete reply;
        return copy;
    }

    // The tests share one NetworkManager, so each profile has to be deleted by the test that made
    // it; the last test counts the profiles and would find leftovers. The ASSERT here leaves only
    // this helper, not the calling test.
    void remove(const std::string& path) {
        Proxy connection(path, "org.freedesktop.NetworkManager.Settings.Connection");
        ASSERT_TRUE(connection.buildSystemDBusMessage("Delete"));
        EXPECT_TRUE(connection.getDBusHelper()->sendMessageForSuccessFailure(kTimeoutMs));
    }

    // Copies a tree recursively, and the caller owns the result. Null gives null, so optional
    // children need no check at the call. A kind without a case yields a bare Variant with no
    // value, so a new kind has to be added here before it can be compared.
    static Variant* deepCopy(const Variant* node) {
        if (node == nullptr) return nullptr;
        Variant* copy = new Variant();
        switch (node->getKind()) {
        case Variant::KIND_STRING: copy->setString(node->getString()); break;
        case Variant::KIND_UINT32: copy->setUInt32(node->getUInt32()); break;
        case Variant::KIND_BOOL: copy->setBool(node->getBool()); break;
        case Variant::KIND_BYTE: copy->setByte(node->getByte()); break;
        case Variant::KIND_UINT64: copy->setUInt64(node->getUInt64()); break;
        case Variant::KIND_INT32: copy->setInt32(node->getInt32()); break;
        case Variant::KIND_INT64: copy->setInt64(node->getInt64()); break;
        case Variant::KIND_VARIANT: copy->setVariant(deepCopy(node->getVariant())); break;
        // A dictionary entry keeps its key as the string and its value as the dictionary. The same
        // kind serves on both levels: the entry "802-1x" holds an array of further entries, and in
        // there the entry "eap" holds the wrapped value.
        case Variant::KIND_STRING_KEYED_DICTIONARY:
            copy->setStringKeyedDictionary(node->getString(), deepCopy(node->getDictionary()));
            break;
        case Variant::KIND_ARRAY:
            // Makes the node an array before anything is added, so an array without elements is
            // copied as an array too.
            copy->setEmptyArray();
            for (unsigned int i = 0; i < node->getArrayLength(); ++i) copy->addToArray(deepCopy(node->getFromArrayIndex(i)));
            break;
        default: break;
        }
        return copy;
    }

    // Every key sent comes back with the same value: from GetSettings, or for a secret from
    // GetSecrets. NetworkManager leaves out a key that holds its default; those are listed.
    void expectStoredEqual(const std::string& path, Variant* sent) {
        // GetSettings does not return the values of these keys. A new secret the program writes
        // must be added here, or it will be looked for in the wrong reply and reported as missing.
        static const std::set<std::string> secretKeys = {"psk", "password", "private-key-password"};
        std::unique_ptr<Variant> stored(fetch(path));
        ASSERT_NE(stored, nullptr);
        // The walk follows the dictionary that was sent, not the stored one. Keys that
        // NetworkManager adds by itself are therefore not compared and cause no failure.
        for (unsigned int g = 0; g < sent->getArrayLength(); ++g) {
            Variant* group = sent->getFromArrayIndex(g);
            const std::string name = group->getString();
            // Declared inside the group loop because a GetSecrets reply covers one group. It is
            // fetched at the first secret key and reused for further ones, so a group without
            // secrets, such as "connection", makes no call.
            std::unique_ptr<Variant> secrets;
            for (unsigned int k = 0; k < group->getDictionary()->getArrayLength(); ++k) {
                Variant* e = group->getDictionary()->getFromArrayIndex(k);
                const std::string key = e->getString();
                SCOPED_TRACE(name + "." + key);
                Variant* back = nullptr;
                if (secretKeys.count(key) != 0) {
                    if (!secrets) secrets.reset(fetch(path, name.c_str()));
                    // Two steps down the tree: first the group's entries by name, then the key's
                    // value among them, for example "802-1x" and then "password".
                    back = lookUp(lookUp(secrets.get(), name), key);
                } else {
                    back = lookUp(lookUp(stored.get(), name), key);
                }
                if (back == nullptr) {
                    // A missing key passes only if the value sent was the default. With
                    // autoconnect sent as true its absence is fine; sent as false, as in these
                    // tests, its absence is an error.
                    EXPECT_TRUE(isNetworkManagerDefault(key, e->getDictionary())) << "missing from the stored profile";
                    continue;
                }
                // Both sides are still wrapped in their variant here, so the trees compared start
                // at the same level.
                EXPECT_TRUE(sameTree(e->getDictionary(), back)) << "stored differently";
            }
        }
    }

    // NetworkManager's defaults for the keys the program writes: a key holding one is left out of
    // GetSettings. "security" names a group; without that group NetworkManager drops it.
    static bool isNetworkManagerDefault(const std::string& key, Variant* wrapped) {
        static const struct {
            const char* key;
            bool boolDefault;
        } bools[] = {{"read-only", false}, {"autoconnect", true}, {"dhcp-send-hostname", true},
                     {"system-ca-certs", false}, {"hidden", false}, {"auto-negotiate", false}};
        // The entry's value is a variant around the real one; the type tests below need the inner
        // value.
        Variant* v = wrapped->getVariant();
        for (const auto& row : bools) {
            // The type is checked before the value is read. A listed key with another type or the
            // opposite value gives false at once, and its absence then counts as a failure.
            if (key == row.key) return v->isBool() && v->getBool() == row.boolDefault;
        }
        if (key == "password-flags" || key == "private-key-password-flags") return v->isUInt32() && v->getUInt32() == 0;
        // For every key not named above, being absent is an error, so a newly written key whose
        // default NetworkManager leaves out needs an entry in this function.
        return key == "security";
    }

    // Reads the stored profile back into a container.
    std::unique_ptr<NetworkManagerConfiguration> readBack(const std::string& path) {
        // Works on GetSettings alone, so no secret reaches the model and callers cannot check
        // passwords on it. The model is returned even if building it failed, since only an EXPECT
        // guards that; callers therefore assert that a group is present before using it.
        std::unique_ptr<Variant> stored(fetch(path));
        std::unique_ptr<NetworkManagerConfiguration> model(new NetworkManagerConfiguration(&runtime));
        EXPECT_TRUE(model->buildFromVariant(stored.get())) << log.dump();
        return model;
    }

    // Declared before the runtime data, so it is constructed first and destroyed last and exists
    // for the whole life of that object.
    LogCapture log;
    RuntimeData runtime;
};

struct WifiCase {
    const char* name;
    const char* keyManagement;  // nullptr: open network
    // Empty for the open and the pre-shared key case. Otherwise the first element decides which
    // credentials the test fills in.
    std::vector<std::string> eap;
    int hidden;
};

}  // namespace

// Each case makes a round trip: build a model, turn it into a dictionary, store it, compare the
// stored tree key by key, read it into a second model, compare the getters, delete it. The tree
// comparison covers the writing side, the second model the reading side.
TEST_F(Bed, EveryWifiDictionaryIsAcceptedAndReadsBackEqual) {
    const std::string ca = bedValue("NMTB_CA_CERT");
    const WifiCase cases[] = {
        {"open", nullptr, {}, SSID_HIDDEN_NO},
        {"wpa-psk", "wpa-psk", {}, SSID_HIDDEN_YES},
        {"peap", "wpa-eap", {"peap"}, SSID_HIDDEN_NO},
        {"ttls", "wpa-eap", {"ttls"}, SSID_HIDDEN_UNKNOWN},
        {"tls", "wpa-eap", {"tls"}, SSID_HIDDEN_YES},
    };
    for (const WifiCase& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkManagerConfiguration model(&runtime);
        NetworkManagerConfigurationConnection* connection = model.createConnection();
        connection->setId(std::string("Vantrel ") + c.name);
        connection->setType("802-11-wireless");
        // Keeps NetworkManager from bringing the profile up on its own. As false is not the
        // default, the key must also be present in the stored profile.
        connection->setAutoconnect(false);
        // Must not be zero: that is NetworkManager's default, which it leaves out of GetSettings,
        // so nothing would be shown about the key.
        connection->setAutoconnectPriority(7);
        connection->createNewUuid();
        SsidData ssid;
        // An SSID is up to 32 arbitrary bytes, not text, and the byte 0xfe never occurs in UTF-8.
        // Anything on the way that treats the name as text would change or refuse it. The longest
        // name here is "Campus-wpa-psk" plus that byte, 15 bytes.
        const std::string name = std::string("Campus-") + c.name + "\xfe";  // not UTF-8 on purpose
        ssid.setSsid(name.data(), static_cast<unsigned int>(name.size()));
        ssid.setIsHidden(c.hidden);
        model.create80211Wireless()->setSsid(ssid);
        model.createIPv4();
        // An open network gets no security group at all, a pre-shared key network gets only this
        // one, and the EAP cases get this one and the 802.1X group.
        if (c.keyManagement != nullptr) {
            NetworkManagerConfiguration80211WirelessSecurity* security = model.create80211WirelessSecurity();
            security->setKeyManagement(c.keyManagement);
            security->setAuthAlgoritm("open");
            // A WPA passphrase must have 8 to 63 characters; this one has 21.
            if (c.eap.empty()) security->setPsk("correct horse battery");
        }
        if (!c.eap.empty()) {
            NetworkManagerConfiguration8021X* x = model.create8021X();
            x->setEapMethods(c.eap);
            x->setCaPath(ca);
            x->setUseSystemCaCerts(false);
            // TLS proves the client by certificate and key, so there is no password and no inner
            // method. The name is handed over through setAnonymousId, and setIdentity is not
            // called in this branch.
            if (c.eap[0] == "tls") {
                x->setAnonymousId("anonymous@campus.test");
                x->setClientCertPath(bedValue("NMTB_CLIENT_CERT"));
                x->setPrivateKeyPath(bedValue("NMTB_CLIENT_KEY"));
                x->setPrivateKeyPassword(bedValue("NMTB_CLIENT_KEY_PASSWORD"));
            } else {
                x->setIdentity("alice");
                x->setAnonymousId("anonymous");
                x->setPassword("wifi-secret-pw");
                // The inner method goes through different setters: MSCHAPv2 inside PEAP is an EAP
                // method, while PAP inside TTLS is not.
                if (c.eap[0] == "peap") {
                    x->setPhase2EapAuthMethod("mschapv2");
                    x->setPeapVersion("0");
                } else {
                    x->setPhase2AuthMethod("pap");
                }
            }
        }
        // Has to stay alive past add, because expectStoredEqual walks this same tree.
        std::unique_ptr<Variant> dictionary(model.getVariantConfig());
        ASSERT_NE(dictionary, nullptr) << log.dump();
        const std::string path = add(dictionary.get());
        ASSERT_FALSE(path.empty());
        expectStoredEqual(path, dictionary.get());

        std::unique_ptr<NetworkManagerConfiguration> back = readBack(path);
        ASSERT_NE(back->getConnection(), nullptr);
        EXPECT_EQ(back->getConnection()->getUuid(), connection->getUuid());
        EXPECT_EQ(back->getConnection()->getId(), connection->getId());
        EXPECT_EQ(back->getConnection()->getAutoconnectPriority(), 7);
        EXPECT_FALSE(back->getConnection()->getAutoconnect());
        ASSERT_NE(back->get80211Wireless(), nullptr);
        SsidData stored = back->get80211Wireless()->getSsid();
        EXPECT_EQ(stored.getSsidAsString(), name);
        // A state the program did not write reads back as NetworkManager's default: broadcast.
        EXPECT_EQ(stored.getIsHidden(), c.hidden == SSID_HIDDEN_YES ? SSID_HIDDEN_YES : SSID_HIDDEN_NO);
        // Compares two yes/no answers, so it also fails if the open network reads back with a
        // security group it never had.
        EXPECT_EQ(back->get80211WirelessSecurity() != nullptr, c.keyManagement != nullptr);
        if (!c.eap.empty()) {
            ASSERT_NE(back->get8021X(), nullptr);
            EXPECT_EQ(back->get8021X()->getEapMethods(), c.eap);
            EXPECT_EQ(back->get8021X()->getCaPath(), "file://" + ca);
        }
        // By now the secrets have passed through the model, the dictionary and the D-Bus calls,
        // and none of these may have logged them.
        EXPECT_FALSE(log.contains("correct horse battery"));
        EXPECT_FALSE(log.contains("wifi-secret-pw"));
        remove(path);
    }
}

namespace {

// Waits until the bed's device reaches state 100 (activated) or the time is up.
bool waitActivated(const std::string& device, int seconds) {
    // Ten polls a second: 30 seconds give 300 rounds with a pause of 100 ms. The time of the
    // property calls comes on top, so the real wait can be longer.
    for (int i = 0; i < seconds * 10; ++i) {
        Proxy proxy(device, "org.freedesktop.NetworkManager.Device");
        // A failed read counts as not yet activated and is tried again in the next round.
        unsigned int state = 0;
        if (proxy.getUint32ResultFromSystemProperty("State", state) && state == 100) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Nothing is checked here. If a step fails the path stays empty, which the caller asserts on.
std::string deviceOf(const std::string& interface) {
    Proxy manager("/org/freedesktop/NetworkManager", kService);
    std::string path;
    manager.buildSystemDBusMessage("GetDeviceByIpIface");
    manager.getDBusHelper()->addStringArg(interface);
    manager.getDBusHelper()->sendMessageForStringResult(kTimeoutMs, path);
    return path;
}

// Counts over the whole log from its start, so a single result says nothing about one login;
// callers compare the count before and after. A log that cannot be opened gives 0.
int eapSuccesses() {
    std::ifstream in(bedValue("NMTB_HOSTAPD_LOG"));
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("CTRL-EVENT-EAP-SUCCESS") != std::string::npos) ++count;
    }
    return count;
}

}  // namespace

// Success is judged from both ends: NetworkManager must report the device as activated, and the
// authenticator's log must show a new EAP success. Either one alone could hold without this
// profile having logged in.
TEST_F(Bed, WiredDot1xDictionariesAuthenticateWithTheRealAuthenticator) {
    const std::string device = deviceOf(bedValue("NMTB_IFACE"));
    ASSERT_FALSE(device.empty());
    for (const char* method : {"peap", "ttls", "tls"}) {
        SCOPED_TRACE(method);
        NetworkManagerConfiguration model(&runtime);
        NetworkManagerConfigurationConnection* connection = model.createConnection();
        connection->setId(std::string("Vantrel wired ") + method);
        connection->setType("802-3-ethernet");
        // With autoconnect on, NetworkManager could start the profile as soon as it is added,
        // before the successes are first counted.
        connection->setAutoconnect(false);
        connection->createNewUuid();
        model.create8023Ethernet();
        model.createIPv4();
        NetworkManagerConfiguration8021X* x = model.create8021X();
        x->setEapMethods({method});
        x->setCaPath(bedValue("NMTB_CA_CERT"));
        const std::string m = method;
        if (m == "tls") {
            x->setAnonymousId(bedValue("NMTB_EAP_IDENTITY"));
            x->setClientCertPath(bedValue("NMTB_CLIENT_CERT"));
            x->setPrivateKeyPath(bedValue("NMTB_CLIENT_KEY"));
            x->setPrivateKeyPassword(bedValue("NMTB_CLIENT_KEY_PASSWORD"));
        } else {
            x->setIdentity(bedValue("NMTB_EAP_IDENTITY"));
            // This name is sent in the clear outside the TLS tunnel; the real identity and the
            // password are used only inside it.
            x->setAnonymousId(bedValue("NMTB_EAP_ANON_IDENTITY"));
            x->setPassword(bedValue("NMTB_EAP_PASSWORD"));
            if (m == "peap") x->setPhase2EapAuthMethod("mschapv2");  // as the profile builder hands it over
            else x->setPhase2AuthMethod("mschapv2");
        }
        std::unique_ptr<Variant> dictionary(model.getVariantConfig());
        ASSERT_NE(dictionary, nullptr) << log.dump();
        const std::string path = add(dictionary.get());
        ASSERT_FALSE(path.empty());
        expectStoredEqual(path, dictionary.get());
        std::unique_ptr<NetworkManagerConfiguration> back = readBack(path);
        ASSERT_NE(back->get8023Ethernet(), nullptr);
        // No setter was called for this, so true has to come from create8023Ethernet. False is the
        // value NetworkManager leaves out of its reply.
        EXPECT_TRUE(back->get8023Ethernet()->getAutoNegotiate());

        // Must be read before the activation is requested, or the login could already be included
        // in it.
        const int before = eapSuccesses();
        Proxy manager("/org/freedesktop/NetworkManager", kService);
        ASSERT_TRUE(manager.buildSystemDBusMessage("ActivateConnection"));
        // The order of the three paths is fixed by ActivateConnection: profile, device, specific
        // object. "/" stands for no specific object, as a wired connection has none to choose.
        ASSERT_TRUE(manager.getDBusHelper()->addObjectArg(path));
        ASSERT_TRUE(manager.getDBusHelper()->addObjectArg(device));
        ASSERT_TRUE(manager.getDBusHelper()->addObjectArg("/"));
        std::string active;
        // The reply arrives once activation has been started, not when it is complete, hence the
        // wait that follows.
        ASSERT_TRUE(manager.getDBusHelper()->sendMessageForStringResult(kTimeoutMs, active)) << log.dump();
        EXPECT_TRUE(waitActivated(device, 30));
        // Successes of earlier rounds are still in the log, so only growth counts, for example
        // from 1 to 2 in the second round.
        EXPECT_GT(eapSuccesses(), before);
        EXPECT_FALSE(log.contains(bedValue("NMTB_EAP_PASSWORD")));
        // This also keeps the next round honest: a device still in state 100 would end its wait
        // before the new login.
        remove(path);  // deleting an active profile takes the device down with it
    }
}

// The opposite direction to the tests above: nmcli writes the profiles, with keys such as band,
// wake-on-lan, zone and a manual address, and the model has to read them without an error.
TEST_F(Bed, ProfilesMadeByNetworkManagerItselfReadBack) {
    const std::string ca = bedValue("NMTB_CA_CERT");
    const std::string commands[] = {
        "nmcli connection add type wifi con-name nm-psk ssid Corp-PSK wifi.hidden yes wifi-sec.key-mgmt wpa-psk "
        "wifi-sec.psk longpassword123 wifi.band bg wifi.channel 6 wifi.mtu 1400 wifi.cloned-mac-address random",
        "nmcli connection add type wifi con-name nm-peap ssid Corp-EAP wifi-sec.key-mgmt wpa-eap 802-1x.eap peap "
        "802-1x.identity bob 802-1x.password pw123456 802-1x.phase2-auth mschapv2 802-1x.ca-cert " + ca +
            " 802-1x.domain-suffix-match testbed.test 802-1x.altsubject-matches DNS:radius.testbed.test",
        "nmcli connection add type ethernet con-name nm-wired ifname " + bedValue("NMTB_IFACE") +
            " 802-3-ethernet.wake-on-lan magic connection.permissions user:root connection.zone home "
            "ipv4.method manual ipv4.addresses 10.9.8.7/24 ipv4.gateway 10.9.8.1 ipv4.dns 10.9.8.2",
        "nmcli connection add type ethernet con-name nm-tls 802-1x.eap tls 802-1x.identity carol 802-1x.client-cert " +
            bedValue("NMTB_CLIENT_CERT") + " 802-1x.private-key " + bedValue("NMTB_CLIENT_KEY") +
            " 802-1x.private-key-password " + bedValue("NMTB_CLIENT_KEY_PASSWORD") + " 802-1x.ca-cert " + ca,
    };
    for (const std::string& command : commands) {
        // The command runs in a shell and gives 0 on success. Only standard output is discarded,
        // so nmcli's error message still shows up in the test output.
        ASSERT_EQ(system((command + " >/dev/null").c_str()), 0) << command;
    }
    Proxy settings(kSettingsPath, "org.freedesktop.NetworkManager.Settings");
    std::vector<std::string> paths;
    ASSERT_TRUE(settings.buildSystemDBusMessage("ListConnections"));
    ASSERT_TRUE(settings.getDBusHelper()->sendMessageForStringArrayResult(kTimeoutMs, paths));
    // Holds only if NetworkManager had no profiles before. One left behind by an earlier test
    // would make this 5.
    ASSERT_EQ(paths.size(), 4u);
    std::set<std::string> ids;
    // The list comes in no promised order, so profiles are recognised by their id and not by
    // position.
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        log.mark();
        std::unique_ptr<NetworkManagerConfiguration> model = readBack(path);
        ASSERT_NE(model->getConnection(), nullptr);
        const std::string id = model->getConnection()->getId();
        ids.insert(id);
        // Checked apart from readBack, which looks only at the returned result and not at errors
        // logged on the way.
        EXPECT_FALSE(log.contains("[!!! ERROR !!!]")) << log.dump();
        // nm-wired has no branch: for it, reading without an error and having the right id is the
        // whole check.
        if (id == "nm-psk") {
            ASSERT_NE(model->get80211Wireless(), nullptr);
            EXPECT_EQ(model->get80211Wireless()->getSsid().getIsHidden(), SSID_HIDDEN_YES);
            EXPECT_EQ(model->get80211Wireless()->getMtu(), 1400u);
        } else if (id == "nm-peap") {
            ASSERT_NE(model->get80211Wireless(), nullptr);
            // The nmcli command for this profile does not mention hidden, so a missing key must
            // read back as a broadcast network.
            EXPECT_EQ(model->get80211Wireless()->getSsid().getIsHidden(), SSID_HIDDEN_NO);
            EXPECT_EQ(model->get80211Wireless()->getSsid().getSsidAsString(), "Corp-EAP");
            EXPECT_EQ(model->get8021X()->getCaPath(), "file://" + ca);
        } else if (id == "nm-tls") {
            EXPECT_EQ(model->get8021X()->getPrivateKeyPath(), "file://" + bedValue("NMTB_CLIENT_KEY"));
        }
        remove(path);
    }
    // With exactly four paths, equal sets mean that each id was read once and none was lost or
    // doubled.
    EXPECT_EQ(ids, (std::set<std::string>{"nm-psk", "nm-peap", "nm-wired", "nm-tls"}));
}
