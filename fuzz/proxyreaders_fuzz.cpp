// Arbitrary bytes as the user's profiles.ini and prefs.js (both come from the user's home and
// may hold anything), and as the dconf tool's printed values. Reading must never crash, never
// write, and a preference set in memory must read back as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "proxy/dconfhelper.h"
#include "proxy/firefoxconfigurationhelper.h"
#include "proxy/firefoxproxysettings.h"
#include "util/logger.h"

namespace {

std::string gRoot;
std::string gLogPath;
unsigned gRuns = 0;

void check(bool condition) {
    if (!condition) std::abort();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void cleanUp() {
    std::string command = "rm -rf '" + gRoot + "'";
    int ignored = system(command.c_str());
    (void)ignored;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gRoot = "/tmp/nrv-proxyreaders-fuzz-" + std::to_string(getpid());
    const std::string firefox = gRoot + "/.mozilla/firefox";
    mkdir(gRoot.c_str(), 0700);
    mkdir((gRoot + "/.mozilla").c_str(), 0700);
    mkdir(firefox.c_str(), 0700);
    mkdir((firefox + "/p").c_str(), 0700);
    setenv("HOME", gRoot.c_str(), 1);
    gLogPath = gRoot + "/fuzz.log";
    nrv::Logger::getInstance()->create(gLogPath, "proxyreaders_fuzz", "1");
    std::atexit(cleanUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (++gRuns % 4096 == 0) {
        int ignored = truncate(gLogPath.c_str(), 0);  // a failure only leaves the file longer
        (void)ignored;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Before the first NUL byte: profiles.ini; after it: prefs.js. Without one, the input is
    // prefs.js of a profile list that names it.
    const std::size_t split = input.find('\0');
    const std::string ini = split == std::string::npos ? "[Profile0]\nPath=p\nIsRelative=1\n" : input.substr(0, split);
    const std::string prefs = split == std::string::npos ? input : input.substr(split + 1);
    const std::string iniPath = gRoot + "/.mozilla/firefox/profiles.ini";
    const std::string prefsPath = gRoot + "/.mozilla/firefox/p/prefs.js";
    writeFile(iniPath, ini);
    writeFile(prefsPath, prefs);

    {
        nrv::FirefoxProxySettings store(nullptr);
        volatile int type = store.getProxyType();
        (void)type;
        int port = 0;
        std::string text;
        store.getProxyPort(port);
        store.getProxyServerAddress(text);
        store.getAutomaticProxyUrl(text);
    }

    nrv::FirefoxConfigurationHelper helper(nullptr);
    if (helper.loadConfiguration()) {
        for (const std::string& profile : helper.getProfiles()) {
            helper.getPrefsJsPath(profile);
        }
    }
    nrv::FirefoxConfigurationHelper own(nullptr);
    writeFile(iniPath, "[Profile0]\nPath=p\nIsRelative=1\n");
    check(own.loadConfiguration());
    if (own.selectProfileByName("Profile0")) {
        // A name and a value taken from the input, set in memory, read back unchanged.
        const std::size_t half = prefs.size() / 2;
        std::string name = prefs.substr(0, half < 40 ? half : 40);
        std::string value = prefs.substr(half);
        if (name.find_first_not_of(" \t\r\n") != std::string::npos) {
            check(own.setPrefsSettingValue(name, value));
            check(own.getPrefsSettingValue(name, false) == value);
        }
        own.getPrefsSettingValue("network.proxy.type", false);
    }
    // Reading never writes.
    check(readFile(prefsPath) == prefs);

    const std::vector<std::string> items = nrv::DConfHelper::parseStringArray(input);
    check(nrv::DConfHelper::parseStringArray(nrv::DConfHelper::quoteStringArray(items)) == items);
    const std::string plain = nrv::DConfHelper::stripResult(input);
    check(nrv::DConfHelper::stripResult(nrv::DConfHelper::quoteString(plain)) == plain);
    return 0;
}
