/*
 * Keeps the values of one row and hands out copies, so a caller that changes a returned string
 * does not change the row.
 */
#include "worker/tofixdata.h"

#include <utility>

namespace nrv {

ToFixData::ToFixData() = default;

// The strings arrive by value and are moved into the members; inside the parentheses each name
// means the parameter, not the member it hides.
ToFixData::ToFixData(unsigned long settingId, std::string incorrectText, std::string whenRepairedText,
                     std::string helpLink, bool isRequired, bool canBeAutoFixed, unsigned settingIndex)
    : settingId(settingId), incorrectText(std::move(incorrectText)), whenRepairedText(std::move(whenRepairedText)),
      isRequired(isRequired), helpLink(std::move(helpLink)), canBeAutoFixedFlag(canBeAutoFixed),
      settingIndex(settingIndex)
{
}

ToFixData::~ToFixData() = default;

unsigned long ToFixData::getSettingId() const
{
    return settingId;
}

std::string ToFixData::getIncorrectText() const
{
    return incorrectText;
}

std::string ToFixData::getWhenRepairedText() const
{
    return whenRepairedText;
}

bool ToFixData::getIsRequired() const
{
    return isRequired;
}

std::string ToFixData::getHelpLink() const
{
    return helpLink;
}

bool ToFixData::canBeAutoFixed() const
{
    return canBeAutoFixedFlag;
}

unsigned ToFixData::getSettingIndex() const
{
    return settingIndex;
}

}  // namespace nrv
