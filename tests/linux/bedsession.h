// A wizard session on the 802.1X test bed: a private home, the bed's wired device or a Wi-Fi
// interface record, a selected network, the profile values stored the way the configuration
// phase stores them, and what NetworkManager holds afterwards.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "config/sectionelement.h"
#include "config/sectionselement.h"
#include "config/settingelement.h"
#include "dbus/variant.h"
#include "linux/osconfiguration.h"
#include "os/networkinterfacedata.h"
#include "settings/settingresults.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/support/scratchdir.h"
#include "util/sleeper.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrvtest {

// Fixed pauses (the settling pause after AddConnection) pass at once; waits that a signal can
// end keep real time, as the bed's NetworkManager and authenticator run in real time.
class InstantPauses : public nrv::Sleeper {
public:
    InstantPauses() { previous = nrv::Sleeper::install(this); }
    ~InstantPauses() override { nrv::Sleeper::install(previous); }
    void sleep(std::chrono::milliseconds) override { ++pauses; }
    int pauses = 0;

private:
    nrv::Sleeper* previous = nullptr;
};

class BedSession : public ::testing::Test {
protected:
    static constexpr const char* kMadeUpWifiMac = "02:11:22:33:44:55";
    static constexpr const char* kSsid = "Campus-WiFi";

    void SetUp() override {
        ASSERT_FALSE(bedValue("NMTB_IFACE").empty()) << "not inside the test bed";
        setenv("HOME", home.path().c_str(), 1);
        NetworkManagerObject manager("/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager");
        ASSERT_TRUE(manager.buildSystemDBusMessage("GetDeviceByIpIface"));
        ASSERT_TRUE(manager.getDBusHelper()->addStringArg(bedValue("NMTB_IFACE")));
        ASSERT_TRUE(manager.getDBusHelper()->sendMessageForStringResult(10000, devicePath));
        std::ifstream in("/sys/class/net/" + bedValue("NMTB_IFACE") + "/address");
        std::getline(in, deviceMac);
        item.mName = "Campus Net";
        runtime.setSelectedNetworkItem(&item);
        // The configuration names the SSID in section 1 of the selected profile.
        auto* section = new nrv::SectionElement();
        section->mId = 1;
        auto* ssid = new nrv::SettingElement();
        ssid->mId = 40012;
        ssid->mAdditionalValue = kSsid;
        section->mSettingElements.push_back(ssid);
        selectedProfile.mSections = new nrv::SectionsElement();
        selectedProfile.mSections->mSectionElements.push_back(section);
        runtime.setSelectedProfile(&selectedProfile);
        configuration = dynamic_cast<nrv::OsConfiguration*>(runtime.getOsConfigurationObject());
        ASSERT_NE(configuration, nullptr);
    }

    void TearDown() override {
        runtime.setSelectedProfile(nullptr);
        runtime.setSelectedNetworkItem(nullptr);
    }

    // The bed's wired device, or a Wi-Fi interface record (the bed has no Wi-Fi device: a
    // Wi-Fi profile is stored and read back, never activated).
    void select(int type) {
        nrv::NetworkInterfaceData record;
        record.interfaceName = type == nrv::INTERFACE_TYPE_WIRED ? bedValue("NMTB_IFACE") : "wlan0";
        record.osSpecificName = devicePath;
        record.macAddress = type == nrv::INTERFACE_TYPE_WIRED ? deviceMac : kMadeUpWifiMac;
        record.interfaceType = type;
        delete runtime.getSelectedInterface();  // a replaced selection is left to its caller
        runtime.setSelectedInterface(&record);
    }

    // Stores one setting of the profile as the configuration phase does.
    void store(unsigned long id, const std::string& required, const std::string& additional) {
        nrv::SettingElement element;
        element.mId = static_cast<uint32_t>(id);
        element.mRequiredValue = required;
        element.mAdditionalValue = additional;
        ASSERT_EQ(configuration->settingNeedsToBeFixed(&element, false), nrv::SETTING_RESULT_OK) << id;
    }

    std::vector<std::string> storedProfiles() {
        NetworkManagerObject settings("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
        std::vector<std::string> paths;
        EXPECT_TRUE(settings.buildSystemDBusMessage("ListConnections"));
        EXPECT_TRUE(settings.getDBusHelper()->sendMessageForStringArrayResult(10000, paths));
        return paths;
    }

    // GetSettings, or GetSecrets of one group: the reply's first argument, kept by the fixture;
    // null when the call failed.
    Variant* fetch(const std::string& path, const char* secretsOf = nullptr) {
        NetworkManagerObject profile(path, "org.freedesktop.NetworkManager.Settings.Connection");
        EXPECT_TRUE(profile.buildSystemDBusMessage(secretsOf != nullptr ? "GetSecrets" : "GetSettings"));
        if (secretsOf != nullptr) {
            EXPECT_TRUE(profile.getDBusHelper()->addStringArg(secretsOf));
        }
        Variant* reply = nullptr;
        if (!profile.getDBusHelper()->sendMessageForResponse(10000, &reply, false) || reply == nullptr) return nullptr;
        replies.emplace_back(reply);
        return reply->getFromArrayIndex(0);
    }

    // The value of group.key in a stored profile (from GetSecrets for a secret); null when absent.
    Variant* storedValue(const std::string& path, const std::string& group, const std::string& key,
                         bool secret = false) {
        Variant* wrapped = lookUp(lookUp(fetch(path, secret ? group.c_str() : nullptr), group), key);
        return wrapped != nullptr ? wrapped->getVariant() : nullptr;
    }
    bool hasGroup(const std::string& path, const std::string& group) { return lookUp(fetch(path), group) != nullptr; }
    std::string storedText(const std::string& path, const std::string& group, const std::string& key,
                           bool secret = false) {
        Variant* v = storedValue(path, group, key, secret);
        return v != nullptr && v->isString() ? v->getString() : "<none>";
    }
    int storedPriority(const std::string& path) {
        Variant* v = storedValue(path, "connection", "autoconnect-priority");
        return v != nullptr && v->getKind() == Variant::KIND_INT32 ? v->getInt32() : 0;  // NetworkManager leaves out its default 0
    }

    void removeProfile(const std::string& path) {
        NetworkManagerObject profile(path, "org.freedesktop.NetworkManager.Settings.Connection");
        ASSERT_TRUE(profile.buildSystemDBusMessage("Delete"));
        EXPECT_TRUE(profile.getDBusHelper()->sendMessageForSuccessFailure(10000));
    }

    static bool contains(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    ScratchHome home;
    InstantPauses pauses;
    LogCapture log;
    nrv::RuntimeData runtime;
    nrv::NetworkItemElement item;
    nrv::ProfileElement selectedProfile;
    nrv::OsConfiguration* configuration = nullptr;  // owned by runtime
    std::string devicePath;
    std::string deviceMac;
    std::vector<std::unique_ptr<Variant>> replies;
};

}  // namespace nrvtest
