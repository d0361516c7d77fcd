// Making a certificate handler first in a process leaves the library's configuration file (the
// system's TLS policy) in force for everything that uses TLS later, libcurl included. A file of its
// own, since the library reads its configuration once per process.
#include "linux/oscertificatehandler.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <cstdlib>

#include "tests/support/scratchdir.h"

namespace {

TEST(CertificateHandlerInit, SystemTlsPolicyStillApplies)
{
    nrvtest::ScratchDir scratch{"sslconf"};
    const std::string conf = scratch.write("openssl.cnf",
                                           "openssl_conf = init\n"
                                           "[init]\nssl_conf = ssl_sect\n"
                                           "[ssl_sect]\nsystem_default = policy\n"
                                           "[policy]\nCipherString = DEFAULT:@SECLEVEL=4\n");
    setenv("OPENSSL_CONF", conf.c_str(), 1);
    nrv::OsCertificateHandler handler(nullptr);
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(SSL_CTX_get_security_level(context), 4);
    SSL_CTX_free(context);
}

}  // namespace
