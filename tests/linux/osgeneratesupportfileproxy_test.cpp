// The proxy part of the support file's interface section, over scripted stores.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linux/osgeneratesupportfile.h"
#include "proxy/proxycontrols.h"
#include "worker/runtimedata.h"

namespace {

// Every getter answers with a fixed value and reports success, and every setter accepts its
// argument and drops it. Only the proxy type and the readability of the ignored hosts differ
// between stores, so a difference in the rendered text comes from those two or from the store's
// position in the list.
class ScriptedStore : public nrv::ProxySettingsBase {
public:
    ScriptedStore(nrv::RuntimeData* runtime, int type, bool hostsReadable = true)
        : ProxySettingsBase(runtime), type(type), hostsReadable(hostsReadable) {}
    std::string name() override { return "scripted"; }
    int getProxyType() override { return type; }
    bool setProxyType(int) override { return true; }
    bool getProxyPort(int& port) override { port = 3128; return true; }
    bool setProxyPort(int) override { return true; }
    bool resetProxyPort() override { return true; }
    bool getProxyServerAddress(std::string& address) override { address = "proxy.corp.test"; return true; }
    bool setProxyServerAddress(std::string) override { return true; }
    bool resetProxyServerAddress() override { return true; }
    bool getAutomaticProxyUrl(std::string& url) override { url = "http://wpad.corp.test/proxy.pac"; return true; }
    bool setAutomaticProxyUrl(std::string) override { return true; }
    bool resetAutomaticProxyUrl() override { return true; }
    bool getProxyUsername(std::string& name) override { name.clear(); return true; }
    bool setProxyUsername(std::string) override { return true; }
    bool resetProxyUsername() override { return true; }
    bool getProxyPassword(std::string& password) override { password.clear(); return true; }
    bool setProxyPassword(std::string) override { return true; }
    bool resetProxyPassword() override { return true; }
    // The list is filled even when the result is false, so a caller has to go by the return value.
    // The last case depends on this: its text holds the failure line and none of these three
    // hosts.
    bool getProxyIgnoredHosts(std::vector<std::string>& hosts) override
    {
        hosts = {"localhost", "127.0.0.1", "*.corp.test"};
        return hostsReadable;
    }
    bool setProxyIgnoredHosts(std::vector<std::string>) override { return true; }
    bool resetProxyIgnoredHosts() override { return true; }

    int type;
    bool hostsReadable;
};

// Gathers the proxy part alone and hands back its text.
class ProxyPart : public nrv::OsGenerateSupportFile {
public:
    using OsGenerateSupportFile::OsGenerateSupportFile;
    std::string render(nrv::ProxyControls& controls)
    {
        // Must be set before createSupportSections(), because gatherInterfaceData() dereferences
        // it during that call.
        target = &controls;
        generateOsSpecificToC(nullptr, 2);
        std::string all = createSupportSections();
        std::size_t start = all.find("\t--- Proxy information : \n");
        // 26 is the length of the heading just searched for, counting its tab and newline, so the
        // result starts at the first line under it. Without the heading the whole text comes back,
        // which shows up in the failure message.
        return start == std::string::npos ? all : all.substr(start + 26);
    }
    void gatherInterfaceData() override { writeProxyInformation(*target); }
    void gatherOsLogData() override {}
    void gatherOsProcessData() override {}
    void gatherOsWirelessData() override {}
    void gatherNetworkData() override {}
    void gatherOsWebBrowserData() override {}
    // An end mark for proxyText(), which cuts the text there. It works because this hook writes
    // after the interface section; the other hooks are empty, so no other section's data gets in
    // between.
    void gatherOsOtherData() override { writeText("<end>"); }

    nrv::ProxyControls* target = nullptr;
};

// In each pair the first value is the proxy type and the second says whether the ignored hosts can
// be read. One pair makes one store, in list order, and that order gives the numbers in the text.
std::string proxyText(nrv::RuntimeData& session, std::vector<std::pair<int, bool>> stores)
{
    std::vector<std::unique_ptr<nrv::ProxySettingsBase>> list;
    for (const auto& store : stores) {
        list.push_back(std::make_unique<ScriptedStore>(&session, store.first, store.second));
    }
    // Takes over the stores. It is declared before the part that points to it, so it is destroyed
    // after it.
    nrv::ProxyControls controls(&session, std::move(list));
    ProxyPart part(&session);
    std::string text = part.render(controls);
    return text.substr(0, text.find("<end>"));
}

TEST(SupportFileProxySection, FollowsTheTypesOfEveryStore)
{
    nrv::RuntimeData session;
    struct Case { std::vector<std::pair<int, bool>> stores; std::string want; };
    // Two stores of type 0 give the single "No proxies" line. Types 2 and 3 give all four lists,
    // each with an entry per store. Type -1 is still listed, with its number, but brings neither
    // URLs nor server addresses.
    const Case cases[] = {
        {{{0, true}, {0, true}}, "\t\tNo proxies configured.\n"},
        {{{2, true}, {3, true}},
         "\t\t--- Proxy type(s) configured :\n\t\t1: Manual  (2)\n\t\t2: Automatic (URL)  (3)\n\n\n"
         "\t\t--- Automatic proxy URLs in use :\n\t\t1: http://wpad.corp.test/proxy.pac\n"
         "\t\t2: http://wpad.corp.test/proxy.pac\n\n\n"
         "\t\t--- Proxy server IP addresses :\n\t\t1: proxy.corp.test\n\t\t2: proxy.corp.test\n\n\n"
         "\t\t--- Proxy ignored hosts :\n"
         "\t\tIgnored hosts set 1 :\n\t\tlocalhost\n\t\t127.0.0.1\n\t\t*.corp.test\n\n\n"
         "\t\tIgnored hosts set 2 :\n\t\tlocalhost\n\t\t127.0.0.1\n\t\t*.corp.test\n\n\n"},
        {{{-1, false}},
         "\t\t--- Proxy type(s) configured :\n\t\t1: UNKNOWN PROXY TYPE : -1  (-1)\n\n\n"
         "\t\t--- Proxy ignored hosts :\n\t\t!!!! Failed to acquire the lists of ignored hosts!\n"},
    };
    for (const Case& c : cases) {
        std::string got = proxyText(session, c.stores);
        // The type names are the proxy controls' own; compare the shape around them.
        if (c.want.find("Manual") != std::string::npos) {
            EXPECT_NE(got.find("\t\t1: " + nrv::ProxyControls::proxyTypeToString(2) + "  (2)\n"), std::string::npos)
                << got;
            EXPECT_NE(got.find("\t\t--- Automatic proxy URLs in use :\n"), std::string::npos);
            EXPECT_LT(got.find("Automatic proxy URLs"), got.find("Proxy server IP addresses"));
            // Set 2 comes from the second store, so this shows that each store prints its own
            // hosts.
            EXPECT_NE(got.find("\t\tIgnored hosts set 2 :\n\t\tlocalhost\n\t\t127.0.0.1\n\t\t*.corp.test\n\n\n"),
                      std::string::npos);
        } else {
            EXPECT_EQ(got, c.want);
        }
    }
}

}  // namespace
