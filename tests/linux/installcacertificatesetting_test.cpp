// The CA-certificate setting: installs into the user's certificate directory once, finds an
// installed copy again, and records the file that holds the certificate.
#include "linux/installcacertificatesetting.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/settingelement.h"
#include "linux/profilesettings.h"
#include "settings/settingresults.h"
#include "tests/support/certificatesession.h"
#include "tests/support/opensslcli.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"

namespace {

using nrv::InstallCaCertificateSetting;
using nrvtest::ScratchDir;

std::vector<std::string> entries(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    return names;
}

class CaSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(nrvtest::makeCa(firstCa, "First CA"));
        ASSERT_TRUE(nrvtest::makeCa(secondCa, "Second CA"));
    }

    std::string pem(const ScratchDir& ca) { return nrvtest::readFile(ca.file("ca.pem")); }

    nrv::SettingElement caSetting(const std::string& certificate, const std::string& additional = "1")
    {
        nrv::SettingElement setting;
        setting.mId = 61302;
        setting.mUnenforcedValue = certificate;
        setting.mAdditionalValue = additional;
        return setting;
    }

    InstallCaCertificateSetting handlerFor(nrv::SettingElement& setting, unsigned long id = 61302)
    {
        return InstallCaCertificateSetting(session.runtime.get(), &setting, id, &store);
    }

    std::string recorded() { return store.getRootCaPath(); }

    ScratchDir scratch{"casetting"};
    ScratchDir firstCa{"ca1"};
    ScratchDir secondCa{"ca2"};
    nrv::test::CapturedLog log;
    nrvtest::CertificateSession session{scratch};
    nrv::ProfileSettings store{session.runtime.get()};
};

TEST_F(CaSettingTest, InstallsOnceAndThenFindsIt)
{
    nrv::SettingElement setting = caSetting(pem(firstCa));
    InstallCaCertificateSetting handler = handlerFor(setting);
    EXPECT_EQ(handler.settingCanBeAutoFixed(), nrv::SETTING_RESULT_CAN_AUTO_FIX);
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(recorded(), "");
    ASSERT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_FIXED);
    const std::string file = session.certificateDirectory() + "CA_USTORE_Corp_Wi-Fi.pem";
    ASSERT_EQ(recorded(), file);
    EXPECT_EQ(nrvtest::readFile(file), pem(firstCa) + "\n");
    EXPECT_EQ(nrvtest::sha1Thumbprint(file), nrvtest::sha1Thumbprint(firstCa.file("ca.pem")));
    EXPECT_EQ(nrvtest::fileMode(session.certificateDirectory()), 0700u);

    store.clear();
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
    EXPECT_EQ(recorded(), file);
    EXPECT_EQ(nrvtest::readFile(file), pem(firstCa) + "\n");
}

TEST_F(CaSettingTest, ACopyAlreadyThereIsUsedAsItIs)
{
    const std::string directory = session.certificateDirectory();
    ASSERT_EQ(system(("mkdir -p '" + directory + "'").c_str()), 0);
    std::string existing = directory + "CA_USTORE_Earlier_Run.pem";
    {
        std::ofstream out(existing);
        out << pem(firstCa);
    }
    nrv::SettingElement setting = caSetting(pem(firstCa));
    InstallCaCertificateSetting handler = handlerFor(setting);
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
    EXPECT_EQ(recorded(), existing);
    EXPECT_EQ(entries(directory), std::vector<std::string>{"CA_USTORE_Earlier_Run.pem"});
}

TEST_F(CaSettingTest, TwoCertificatesOfOneProfileShareOneFile)
{
    nrv::SettingElement first = caSetting(pem(firstCa));
    nrv::SettingElement second = caSetting(pem(secondCa));
    InstallCaCertificateSetting firstHandler = handlerFor(first);
    InstallCaCertificateSetting secondHandler = handlerFor(second);
    EXPECT_EQ(firstHandler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(secondHandler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    const std::string file = session.certificateDirectory() + "CA_USTORE_Corp_Wi-Fi.pem";
    EXPECT_EQ(firstHandler.fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_EQ(recorded(), file);
    store.clear();
    EXPECT_EQ(secondHandler.fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_EQ(recorded(), file);
    EXPECT_EQ(nrvtest::readFile(file), pem(firstCa) + "\n" + pem(secondCa) + "\n");
    // The openssl tool reads both certificates of the file as one CA bundle.
    const auto verify = nrvtest::runCommand("openssl verify -CAfile " + nrvtest::shellWord(file) + " " +
                                            nrvtest::shellWord(secondCa.file("ca.pem")));
    EXPECT_EQ(verify.status, 0) << verify.output;
}

TEST_F(CaSettingTest, SettingsThatCannotBeServed)
{
    struct Case {
        const char* name;
        std::string certificate;
        std::string additional;
        unsigned long id;
        int check;
        int fix;
        const char* error;
    };
    const Case cases[] = {
        {"no additional value", pem(firstCa), " ", 61302, nrv::SETTING_RESULT_INVALID, nrv::SETTING_RESULT_FIXED,
         "The setting data provided is invalid for installing a root or intermediate CA!"},
        {"blank certificate", "\n", "1", 61302, nrv::SETTING_RESULT_NEEDS_FIX, nrv::SETTING_RESULT_INVALID,
         "No certificate data was found while attempting to install a CA certificate!"},
        {"other id", pem(firstCa), "1", 61303, nrv::SETTING_RESULT_INVALID, nrv::SETTING_RESULT_INVALID,
         "Unknown setting id of '61303' while attempting to install a CA certificate!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrv::SettingElement setting = caSetting(c.certificate, c.additional);
        InstallCaCertificateSetting handler = handlerFor(setting, c.id);
        log.mark();
        EXPECT_EQ(handler.settingNeedsToBeFixed(), c.check);
        EXPECT_EQ(handler.fixSetting(), c.fix);
        EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + c.error));
    }
}

TEST_F(CaSettingTest, AFailedInstallationIsNotFixed)
{
    std::ofstream(session.home + ".certificates") << "a file in the way";
    nrv::SettingElement setting = caSetting(pem(firstCa));
    InstallCaCertificateSetting handler = handlerFor(setting);
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
    EXPECT_TRUE(log.contains(std::string(nrv::test::kErrorPrefix) + "Unable to install the CA certificate!"));
    EXPECT_EQ(recorded(), "");
}

}  // namespace
