// A desktop without GConf: a private session bus that offers no services at all.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "proxy/gconfproxysettings.h"
#include "proxy/proxycontrols.h"
#include "tests/proxy/proxytestsupport.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"

using nrv::GConfProxySettings;
using nrv::test::CapturedLog;
using nrvtest::run;
using nrvtest::shellWord;

namespace {

// A bus daemon of this test, with no service directories: nothing can be activated on it.
class EmptySessionBus {
public:
    // The daemon prints its address and then its pid on standard output, one per line, so the text
    // up to the first newline is the address and the number after it is the pid. Without a newline
    // the start failed, and pid stays -1 for the test to check. The environment variable holds for
    // the whole process, so the bus must be made before a store that is meant to use it.
    EmptySessionBus() : dir("bus") {
        const std::string config = dir.write(
            "session.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" + dir.path() + "</listen>\n"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        const std::string out =
            run("dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=" + shellWord(config));
        const std::size_t newline = out.find('\n');
        if (newline == std::string::npos) return;
        address = out.substr(0, newline);
        pid = std::atoi(out.c_str() + newline + 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    ~EmptySessionBus() {
        // The daemon has forked away and would outlive the test, so it is stopped by pid. The
        // guard matters: kill with -1 would signal each process this user may signal.
        if (pid > 0) kill(pid, SIGTERM);
    }
    nrvtest::ScratchDir dir;
    std::string address;
    pid_t pid = -1;
};

TEST(GConfAbsent, TheStoreIsLeftOutQuietly) {
    EmptySessionBus bus;
    ASSERT_GT(bus.pid, 0) << "no private bus";
    CapturedLog log;
    GConfProxySettings store(nullptr);
    EXPECT_FALSE(store.isAvailable());
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(log.contains("*DEBUG* Unable to start the GConf service... It may not be used on this version of "
                             "Linux..."));

    // Through the fan-out it adds no entry and refuses nothing.
    std::vector<std::unique_ptr<nrv::ProxySettingsBase>> stores;
    stores.emplace_back(new GConfProxySettings(nullptr));
    nrv::ProxyControls controls(nullptr, std::move(stores));
    // The made-up entry shows that the call empties the vector instead of adding to it.
    std::vector<int> types = {9};
    EXPECT_TRUE(controls.getProxyType(types));
    EXPECT_TRUE(types.empty());
    // With no available store left, there is nothing that can fail, so the change counts as done.
    EXPECT_TRUE(controls.setProxyType(2));
    EXPECT_TRUE(log.errors().empty());

    // Asked directly, it refuses without sending anything.
    int port = 0;
    EXPECT_FALSE(store.getProxyPort(port));
    // The log had no errors up to here, so comparing the whole list proves that the direct call
    // logs exactly this one.
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"No GConf database path was defined while trying to get the proxy port!"});
}

}  // namespace
