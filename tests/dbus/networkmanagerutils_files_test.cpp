// Which files a conflicting profile takes with it: references, the own-file rule, and the
// outcomes of deleting one referenced file.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "dbus/networkmanagerutils.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/support/scratchdir.h"
#include "worker/runtimedata.h"

using nrv::NetworkManagerUtils;
using namespace nrvtest;

TEST(ProfileFilesTest, ReferencesNameAFileOnlyInTheirOwnForm) {
    struct Case {
        const char* reference;
        bool names;
        const char* path;
    };
    const Case cases[] = {
        {"file:///home/u/ca.pem", true, "/home/u/ca.pem"},
        {"FILE:///a", false, ""},
        {"/a", false, ""},
        {"file://", true, ""},
        {"   ", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        // A fresh string for each row shows that a refused reference leaves the output empty.
        std::string path;
        EXPECT_EQ(NetworkManagerUtils::getPathFromBlobString(c.reference, path), c.names);
        EXPECT_EQ(path, c.path);
    }
}

TEST(ProfileFilesTest, OnlyTheProgramsOwnCertificateFilesAreItsToDelete) {
    nrvtest::ScratchHome home;
    const std::string certificates = home.path() + "/.certificates/";
    ASSERT_EQ(mkdir(certificates.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((certificates + "sub").c_str(), 0700), 0);
    // The link leads back to the home directory, so home/link/.certificates and home/.certificates
    // are the same directory under two spellings.
    ASSERT_EQ(symlink(home.path().c_str(), (home.path() + "/link").c_str()), 0);
    struct Case {
        std::string path;
        bool own;
    };
    // None of these files is created: the rule judges the directory and the name, not whether the
    // file exists. The directory counts after links and ".." are resolved, so sub/../ is accepted
    // and ../ is refused. The name needs its prefix, the USTORE or SSTORE part and the .pem
    // ending.
    const Case cases[] = {
        {certificates + "CA_USTORE_Campus.pem", true},
        {certificates + "PKEY_SSTORE_Campus_Net_2.pem", true},
        {certificates + "USERCERT_USTORE_Campus.pem", true},
        {certificates + "ca.pem", false},
        {certificates + "CA_Campus.pem", false},
        {certificates + "CA_USTORE_Campus.crt", false},
        {certificates + "sub/CA_USTORE_Campus.pem", false},
        {certificates + "sub/../CA_USTORE_Campus.pem", true},
        {certificates + "../CA_USTORE_Campus.pem", false},
        {home.path() + "/CA_USTORE_Campus.pem", false},
        {home.path() + "/link/.certificates/CA_USTORE_Campus.pem", true},
        {"/etc/ssl/certs/CA_USTORE_x.pem", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NetworkManagerUtils::isOwnCertificateFile(c.path, certificates), c.own);
    }
}

TEST(ProfileFilesTest, DeletingAReferencedFileNeverStopsTheCleanUp) {
    nrvtest::ScratchHome home;
    const std::string certificates = home.path() + "/.certificates/";
    ASSERT_EQ(mkdir(certificates.c_str(), 0700), 0);
    // deleteBlobFile() is given no certificate directory, unlike isOwnCertificateFile(), so HOME
    // has to point at the scratch home before the call.
    setenv("HOME", home.path().c_str(), 1);
    const std::string own = home.write(".certificates/CA_USTORE_Campus.pem", "pem");
    const std::string users = home.write("ca.pem", "the user's own");

    // Without runtime data the call fails before it touches the disk, and the file is still there
    // afterwards.
    NetworkManagerUtils noSession(nullptr);
    LogCapture log;
    EXPECT_FALSE(noSession.deleteBlobFile("file://" + own));
    EXPECT_TRUE(log.contains("The runtime data is invalid in deleteBlobFile()!"));
    EXPECT_EQ(access(own.c_str(), F_OK), 0);

    nrv::RuntimeData runtime;
    NetworkManagerUtils utils(&runtime);
    log.mark();
    // An empty reference, a missing file and a file of the user's all count as success, so a
    // caller that deletes a profile can carry on. The log line tells the outcomes apart.
    EXPECT_TRUE(utils.deleteBlobFile(""));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(utils.deleteBlobFile("file://" + certificates + "CA_USTORE_Missing.pem"));
    EXPECT_TRUE(log.contains("The blob file doesn't exist.  Ignoring it."));
    EXPECT_TRUE(utils.deleteBlobFile("file://" + users));
    EXPECT_TRUE(log.contains("<WARNING> Keeping the file at : "));
    EXPECT_EQ(access(users.c_str(), F_OK), 0);
    EXPECT_TRUE(utils.deleteBlobFile("file://" + own));
    EXPECT_TRUE(log.contains("The blob file was deleted."));
    EXPECT_NE(access(own.c_str(), F_OK), 0);
}
