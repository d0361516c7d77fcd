// A session for the certificate tests: HOME in a scratch directory, a configuration parsed by the
// real reader with its first network item and profile selected, and a selected interface.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "config/configparser.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "os/networkinterfacedata.h"
#include "tests/support/scratchdir.h"
#include "worker/runtimedata.h"

namespace nrvtest {

// What a test can vary about its session. The defaults describe a wireless one, so a test sets
// just the fields it is about.
struct SessionShape {
    std::string itemName = "Staff Net";
    std::string ssid = "Corp Wi-Fi";          // setting 40012 of the profile; "" for none
    int interfaceType = nrv::INTERFACE_TYPE_WIRELESS;
    // Goes into the document unescaped, so it must be well-formed XML already.
    std::string extraSettings;                // more <setting> elements of section 1
    bool enforceHttpsScv = true;
};

// Works character by character, so the ampersands it adds are not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c". Quotes stay as they are, which suits element text but not attribute values.
inline std::string xmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

class CertificateSession {
public:
    CertificateSession(const ScratchDir& scratch, const SessionShape& shape = SessionShape())
        : home(homeDirectory.path() + "/")
    {
        // HOME is set before the RuntimeData is built, so that whatever reads it from then on sees
        // the scratch home. The change applies to the whole process.
        setenv("HOME", home.c_str(), 1);
        runtime = std::make_unique<nrv::RuntimeData>();

        std::string settings;
        // An empty SSID leaves the setting out altogether instead of writing an empty value.
        if (!shape.ssid.empty()) {
            settings += "<setting id=\"40012\"><additional_value>" + xmlEscape(shape.ssid) +
                        "</additional_value></setting>";
        }
        settings += shape.extraSettings;
        const std::string text =
            std::string("<contents><content><network version=\"1\" enforce_https_scv=\"") +
            (shape.enforceHttpsScv ? "true" : "false") +
            "\"><name>Org</name><network_items><network_item><name>" + xmlEscape(shape.itemName) +
            "</name><profiles><profile><name>Linux</name><sections><section id=\"1\">" + settings +
            "</section></sections></profile></profiles></network_item></network_items></network></content>"
            "</contents>";
        const std::string path = scratch.write("network_config.xml", text);
        nrv::ConfigParser parser(runtime.get(), path, "");
        // The ASSERT macros return from the function and cannot be used in a constructor, hence
        // EXPECT here and the explicit return below. After that return nothing is selected in the
        // runtime.
        EXPECT_TRUE(parser.parseConfiguration());
        nrv::NetworkElement* tree = parser.mConfigurationData;
        EXPECT_NE(tree, nullptr);
        if (tree == nullptr) {
            return;
        }
        runtime->setConfigurationData(tree);
        // The document built above holds one network item with one profile, so index 0 is the
        // right one at each level.
        nrv::NetworkItemElement* item = tree->getNetworkItemsElementAt(0)->getNetworkItemElementAt(0);
        runtime->setSelectedNetworkItem(item);
        runtime->setSelectedProfile(item->mProfiles->getProfileElementAt(0));
        nrv::NetworkInterfaceData record;
        record.interfaceType = shape.interfaceType;
        record.interfaceName = "test0";
        runtime->setSelectedInterface(&record);
    }

    // The home already ends in a slash, so "/tmp/x/" gives "/tmp/x/.certificates/".
    std::string certificateDirectory() const { return home + ".certificates/"; }

private:
    ScratchHome homeDirectory;  // first: the home below lives in it

public:
    std::string home;
    std::unique_ptr<nrv::RuntimeData> runtime;
};

}  // namespace nrvtest
