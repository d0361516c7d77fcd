/*
 * Fills one option from its tag events: the id attribute becomes mId, and the text handed over
 * with the closing tag becomes mValue. Unknown tags and attributes are only logged, while a
 * missing id makes the closing call return false.
 */
#include "config/optionelement.h"

#include <string_view>

#include "config/configparser.h"
#include "util/logger.h"

using namespace std::string_view_literals;

namespace nrv {

OptionElement::OptionElement() = default;
OptionElement::~OptionElement() = default;

bool OptionElement::startElement(std::string name)
{
    if (name != "option"sv)
        Logger::getInstance()->logWarning("Unknown tag <" + name + "> found in the <option> tag space!");
    return true;
}

bool OptionElement::endElement(std::string name, std::string text)
{
    if (name != "option"sv) {
        Logger::getInstance()->logWarning("Unknown closing tag </" + name + "> found in the <option> tag space!");
        return true;
    }
    mValue = text;
    // The check waits for the closing tag because attributes arrive after the start call. An id
    // that converts to 2147483647 counts as missing too.
    if (mId == kNoId) {
        Logger::getInstance()->logError("No option ID was set in an option block!!");
        return false;
    }
    return true;
}

bool OptionElement::handleAttributes(std::string name, std::string value)
{
    return parseAttributes(name, value);
}

bool OptionElement::parseAttributes(std::string name, std::string value)
{
    if (name == "id"sv)
        mId = ConfigParser::idFromString(value);
    else
        Logger::getInstance()->logWarning("Unknown attribute '" + name + "'.");
    return true;
}

}  // namespace nrv
