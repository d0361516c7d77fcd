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
    // The texts a configuration may carry for the outer method: numbers, names in any letter case,
    // and ";"-separated lists whose first method is the one the profile is built with.
    const Case cases[] = {
        {"3", true, true},        {"TLS", true, true},      {"tls", true, true},       {"Tls", true, true},
        {"3;25", true, true},     {"TLS;PEAP", true, true}, {"TTLS", false, true},     {"ttls", false, true},
        {"60", false, true},      {"PEAP", false, true},    {"peap", false, true},     {"1", false, true},
        {"25", false, true},      {"33", false, true},      {"eap-tls", false, true},  {"PEAP;TLS", false, true},
        {"TTLS;3", false, true},  {" TLS", false, true},    {"", false, false},        {" \t", false, false},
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
