// A test fixture over one session state on the doubled Linux layer (Ubuntu 16.04, wlan0): the log
// goes to a scratch file and, with the debug lines, to recording callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/worker/workertesthelpers.h"

namespace nrvtest {

class DoubledSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nrv::linuxdouble::reset();
        nrv::linuxdouble::installInterfaces(&session);
        logPath = openLog(session, scratch);
        session.setCallbacks(&callbacks);
    }
    void TearDown() override { session.setCallbacks(nullptr); }

    // Parses the document into the session, as start-up does.
    void loadDocument(const std::string& document) { ASSERT_TRUE(loadConfiguration(session, document)); }

    nrv::NetworkItemElement* itemAt(unsigned int index)
    {
        return session.getConfigurationData()->getNetworkItemsElementAt(0)->getNetworkItemElementAt(index);
    }

    // Selects the first network item and its first profile.
    void selectFirstItemAndProfile()
    {
        nrv::NetworkItemElement* item = itemAt(0);
        session.setSelectedNetworkItem(item);
        session.setSelectedProfile(item->mProfiles->getProfileElementAt(0));
    }

    std::string logText() { return readFile(logPath); }

    ScratchDir scratch;
    nrv::RuntimeData session;
    RecordingCallbacks callbacks;
    std::string logPath;
};

}  // namespace nrvtest
