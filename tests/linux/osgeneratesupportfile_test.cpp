// Runs inside the real NetworkManager test bed, so the tools see the bed's interface and route.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "linux/osgeneratesupportfile.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(OsGenerateSupportFile, SectionsCarryTheMachinesToolsAndNameTheMissingOnes)
{
    const char* iface = std::getenv("NMTB_IFACE");
    ASSERT_NE(iface, nullptr) << "run inside testbed/run-with-nm";
    nrv::RuntimeData session;
    // The program's own command line shows in the process list; a token on it must not.
    nrv::Logger::getInstance()->banish("supportfile_test", "[Program]");

    nrv::OsGenerateSupportFile part(&session);
    EXPECT_EQ(part.generateOsSpecificToC(nullptr, 2), 9);
    std::string path = part.createSupportFile();
    ASSERT_FALSE(path.empty());
    std::string text = readAll(path);
    std::remove(path.c_str());

    EXPECT_NE(text.find("\t--- Known interfaces : \n"), std::string::npos);
    EXPECT_NE(text.find(iface), std::string::npos) << text;
    EXPECT_NE(text.find("\t--- Route information : \n"), std::string::npos);
    EXPECT_NE(text.find("--- wpa_supplicant log data : "), std::string::npos);
    // No Wi-Fi tools on this machine: the section says so instead of staying silent.
    EXPECT_NE(text.find("\t!!!! The command 'iwconfig' is not available on this device."), std::string::npos);
    EXPECT_NE(text.find("\t!!!! Unable to get wireless interface information on this device!"), std::string::npos);
    EXPECT_NE(text.find("--- Process information : "), std::string::npos);
    EXPECT_NE(text.find("[Program]"), std::string::npos);
    EXPECT_EQ(text.find("supportfile_test"), std::string::npos);
}

}  // namespace
