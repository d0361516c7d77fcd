// The questions that choose the road through the phases, over a parsed configuration.
#include "worker/flowchecks.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/worker/doubledsessiontest.h"

namespace {

class FlowChecksTest : public nrvtest::DoubledSessionTest {
protected:
    // A profile whose EAP method (setting 40013 of section 1) is the given text.
    void selectProfileWithEapMethod(const std::string& method)
    {
        loadDocument(nrvtest::networkDocument(
            "", nrvtest::itemXml("Staff", nrvtest::profileXml("P", nrvtest::ubuntuConditions(2), "",
                                                              "<section id=\"1\">" + nrvtest::settingXml(40013, method) +
                                                                  "</section>"))));
        selectFirstItemAndProfile();
    }
};

TEST_F(FlowChecksTest, TheEapMethodDecidesTlsAndEap)
{
    struct Case {
        const char* method;
        bool tls;
        bool eap;
    };
    const Case cases[] = {
        {"3", true, true},         {"TLS", true, true},   {"eap-tls", true, true}, {"TTLS", true, true},
        {"PEAP", false, true},     {"25", false, true},   {"", false, false},      {" \t", false, false},
        {"33", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        selectProfileWithEapMethod(c.method);
        nrv::FlowChecks checks(&session);
        EXPECT_EQ(checks.isUsingTls(), c.tls);
        EXPECT_EQ(checks.isUsingEap(), c.eap);
    }
}

TEST_F(FlowChecksTest, WithoutASelectionCredentialsAreAskedFor)
{
    nrv::FlowChecks checks(&session);
    EXPECT_TRUE(checks.promptForCredentials());
    EXPECT_TRUE(callbacks.logged(
        "No profile has been selected to configure while seeing if we need to prompt for credentials!"));
    EXPECT_FALSE(checks.havePreConfigUrl());
    EXPECT_FALSE(checks.isUsingEap());
}

}  // namespace
