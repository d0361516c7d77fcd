#include "os/interfacedata.h"
#include "os/interfacesdata.h"
#include "os/networkinterfacedata.h"
#include "util/platformmutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nrv {
namespace {

TEST(NetworkInterfaceDataTest, NewRecordHasNeutralDefaults) {
    NetworkInterfaceData record;
    for (const std::string* text : {&record.friendlyName, &record.manufacturer, &record.driverVersion,
                                    &record.interfaceName, &record.macAddress, &record.description,
                                    &record.ipAddress, &record.osSpecificName, &record.driverProvider,
                                    &record.connectionName}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_EQ(record.interfaceType, -2);
    EXPECT_EQ(record.hasLink, -1);
    EXPECT_EQ(record.isEnabled, -1);
    EXPECT_EQ(record.getUsingDhcp(), -1);
    EXPECT_EQ(record.getEncryptionSupported(), 0u);
    EXPECT_EQ(record.getAuthenticationSupported(), 0u);
    for (const std::string& text : {record.getMaxSpeed(), record.getDriverDate(), record.getDriverName(),
                                    record.getCurrentSpeed(), record.getChipset(), record.getModel(),
                                    record.getPhysSupported(), record.getSignalStrength()}) {
        EXPECT_EQ(text, "");
    }
}

TEST(NetworkInterfaceDataTest, CopyCarriesEveryField) {
    NetworkInterfaceData source;
    source.friendlyName = "Wi-Fi";
    source.manufacturer = "Maker";
    source.driverVersion = "2.1";
    source.interfaceName = "wlan0";
    source.macAddress = "00:11:22:33:44:55";
    source.description = "desc";
    source.ipAddress = "10.0.0.2";
    source.hasLink = 1;
    source.osSpecificName = "/dev/2";
    source.driverProvider = "provider";
    source.connectionName = "conn";
    source.isEnabled = 0;
    source.interfaceType = 2;
    source.setUsingDhcp(1);
    source.setMaxSpeed("1000");
    source.setDriverDate("2020-01-01");
    source.setDriverName("iwlwifi");
    source.setCurrentSpeed("54");
    source.setChipset("chip");
    source.setModel("model");
    source.setEncryptionSupported(0x4);
    source.setAuthenticationSupported(0x20);
    source.setPhysSupported("2.4Ghz ");
    source.setSignalStrength("-40");

    NetworkInterfaceData copy(source);
    EXPECT_EQ(copy.friendlyName, "Wi-Fi");
    EXPECT_EQ(copy.manufacturer, "Maker");
    EXPECT_EQ(copy.driverVersion, "2.1");
    EXPECT_EQ(copy.interfaceName, "wlan0");
    EXPECT_EQ(copy.macAddress, "00:11:22:33:44:55");
    EXPECT_EQ(copy.description, "desc");
    EXPECT_EQ(copy.ipAddress, "10.0.0.2");
    EXPECT_EQ(copy.hasLink, 1);
    EXPECT_EQ(copy.osSpecificName, "/dev/2");
    EXPECT_EQ(copy.driverProvider, "provider");
    EXPECT_EQ(copy.connectionName, "conn");
    EXPECT_EQ(copy.isEnabled, 0);
    EXPECT_EQ(copy.interfaceType, 2);
    EXPECT_EQ(copy.getUsingDhcp(), 1);
    EXPECT_EQ(copy.getMaxSpeed(), "1000");
    EXPECT_EQ(copy.getDriverDate(), "2020-01-01");
    EXPECT_EQ(copy.getDriverName(), "iwlwifi");
    EXPECT_EQ(copy.getCurrentSpeed(), "54");
    EXPECT_EQ(copy.getChipset(), "chip");
    EXPECT_EQ(copy.getModel(), "model");
    EXPECT_EQ(copy.getEncryptionSupported(), 0x4u);
    EXPECT_EQ(copy.getAuthenticationSupported(), 0x20u);
    EXPECT_EQ(copy.getPhysSupported(), "2.4Ghz ");
    EXPECT_EQ(copy.getSignalStrength(), "-40");
}

TEST(NetworkInterfaceDataTest, CopyOfUntypedRecordStaysUntyped) {
    NetworkInterfaceData source;
    NetworkInterfaceData copy(source);
    EXPECT_EQ(copy.interfaceType, -2);
    EXPECT_EQ(copy.getUsingDhcp(), -1);
}

TEST(NetworkInterfaceDataTest, CopyHasItsOwnLock) {
    NetworkInterfaceData source;
    source.setSignalStrength("50");
    NetworkInterfaceData copy(source);
    ASSERT_NE(copy.mutex(), source.mutex());

    // Hold the source's lock on this thread; the copy's accessors on another thread must not wait.
    ASSERT_TRUE(source.mutex()->lock());
    std::atomic<bool> done{false};
    std::thread reader([&] {
        copy.setSignalStrength("60");
        EXPECT_EQ(copy.getSignalStrength(), "60");
        done = true;
    });
    reader.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(source.mutex()->unlock());
    EXPECT_EQ(source.getSignalStrength(), "50");
}

TEST(InterfaceDataTest, ClearedEntryIsUnsetNotUntyped) {
    InterfaceData entry;
    EXPECT_EQ(entry.interfaceType(), -1);
    entry.setFriendlyName("Ethernet");
    entry.setOsName("eth0");
    entry.setInterfaceType(1);
    entry.clear();
    EXPECT_EQ(entry.friendlyName(), "");
    EXPECT_EQ(entry.osName(), "");
    EXPECT_EQ(entry.interfaceType(), -1);
}

TEST(InterfacesDataTest, ListsEntriesInOrderAndAnswersEmptyPastTheEnd) {
    InterfacesData list;
    EXPECT_EQ(list.getInterfaceCount(), 0u);
    EXPECT_EQ(list.getInterfaceAt(0).interfaceType(), -1);
    list.addInterfaceData("Ethernet", "eth0", 1);
    list.addInterfaceData("Wi-Fi", "wlan0", 2);
    ASSERT_EQ(list.getInterfaceCount(), 2u);
    EXPECT_EQ(list.getInterfaceAt(0).osName(), "eth0");
    EXPECT_EQ(list.getInterfaceAt(1).friendlyName(), "Wi-Fi");
    EXPECT_EQ(list.getInterfaceAt(1).interfaceType(), 2);
    EXPECT_EQ(list.getInterfaceAt(2).friendlyName(), "");
    EXPECT_EQ(list.getInterfaceAt(2).interfaceType(), -1);
}

}  // namespace
}  // namespace nrv
