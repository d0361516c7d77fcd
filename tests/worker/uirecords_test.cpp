// Records handed to the user interface.
#include <gtest/gtest.h>

#include "worker/networkconfigurationsdata.h"
#include "worker/tofixdata.h"
#include "worker/unsupportedosdata.h"

namespace {

TEST(UiRecords, ToFixDataTakesTheHelpLinkBeforeTheFlags)
{
    nrv::ToFixData none;
    EXPECT_EQ(none.getSettingId(), 0u);
    EXPECT_FALSE(none.getIsRequired());
    EXPECT_FALSE(none.canBeAutoFixed());
    EXPECT_EQ(none.getHelpLink(), "");

    // The two flags share a type and differ here, and the three texts are all distinct, so
    // arguments taken in the wrong order fail a check below. The values are read from a copy, so
    // copying has to carry them too.
    const nrv::ToFixData row(80020, "Clock wrong", "Clock right", "https://help.example.test", true, false);
    nrv::ToFixData copy = row;
    EXPECT_EQ(copy.getSettingId(), 80020u);
    EXPECT_EQ(copy.getIncorrectText(), "Clock wrong");
    EXPECT_EQ(copy.getWhenRepairedText(), "Clock right");
    EXPECT_EQ(copy.getHelpLink(), "https://help.example.test");
    EXPECT_TRUE(copy.getIsRequired());
    EXPECT_FALSE(copy.canBeAutoFixed());
}

TEST(UiRecords, NetworkListsCopyDeepAndKeepDuplicates)
{
    nrv::NetworkConfigurationsData list;
    EXPECT_EQ(list.getNetworkConfigurationAt(0), nullptr);
    list.addNetworkConfiguration("Staff", "Employees", true, false);
    // The same name again adds a second entry instead of replacing the first: the count becomes 2,
    // index 1 holds the later description, and index 2, equal to the count, gives null.
    list.addNetworkConfiguration("Staff", "Again", false, true);
    ASSERT_EQ(list.getNumNetworkConfigurations(), 2);
    EXPECT_EQ(list.getNetworkConfigurationAt(1)->description, "Again");
    EXPECT_EQ(list.getNetworkConfigurationAt(2), nullptr);

    nrv::NetworkConfigurationsData copy(list);
    // Written through the pointer the list hands out; a copy that shared its entries with the list
    // would now show this name as well.
    list.getNetworkConfigurationAt(0)->networkName = "Changed";
    EXPECT_EQ(copy.getNetworkConfigurationAt(0)->networkName, "Staff");
    EXPECT_TRUE(copy.getNetworkConfigurationAt(0)->isDefault);
    EXPECT_TRUE(copy.getNetworkConfigurationAt(1)->isHidden);
}

TEST(UiRecords, UnsupportedOsDataKeepsItsTexts)
{
    nrv::UnsupportedOsData data("Not supported", "https://os.example.test");
    EXPECT_EQ(data.getMessage(), "Not supported");
    EXPECT_EQ(data.getUrl(), "https://os.example.test");
}

}  // namespace
