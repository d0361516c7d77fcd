/*
 * Gathers the key, operator and value of one condition from parser events and judges them when its
 * closing tag arrives. The attributes have to be delivered before endElement, because the checks
 * there read what parseAttributes stored. Unknown tags and attributes merely cause a warning; a
 * bad key or operator makes endElement return false. The value itself is not checked.
 */
#include "config/conditionelement.h"

#include <string_view>

#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

namespace {

constexpr std::string_view kConditionKeys[] = {"OS", "VERSION", "TYPE"};
constexpr std::string_view kOperators[] = {"EQ", "GE", "LE", "NE"};

// The comparison is exact, so callers convert the text to upper case first. N is deduced from the
// table, which lets a table grow without changes here.
template <std::size_t N>
bool isOneOf(const std::string& text, const std::string_view (&choices)[N])
{
    for (std::string_view choice : choices)
        if (text == choice)
            return true;
    return false;
}

}  // namespace

ConditionElement::ConditionElement() = default;
ConditionElement::~ConditionElement() = default;

bool ConditionElement::startElement(std::string name)
{
    if (name != "condition"sv)
        Logger::getInstance()->logWarning("Unknown tag <" + name + "> found under <condition>!");
    return true;
}

bool ConditionElement::handleAttributes(std::string name, std::string value)
{
    return parseAttributes(name, value);
}

bool ConditionElement::parseAttributes(std::string name, std::string value)
{
    if (name == "key"sv)
        mKey = value;
    else if (name == "operator"sv)
        mOperator = value;
    else
        Logger::getInstance()->logWarning("Unknown attribute '" + name + "'!");
    return true;
}

bool ConditionElement::parseValue(std::string, std::string text)
{
    mValue = text;
    return true;
}

bool ConditionElement::endElement(std::string name, std::string text)
{
    // The end of an unknown nested tag is ignored together with its text, so it neither overwrites
    // mValue nor runs the checks early.
    if (name != "condition"sv)
        return true;
    parseValue(name, text);
    if (!haveValidConditionKey()) {
        Logger::getInstance()->logError("Condition key is invalid in <condition> element!");
        return false;
    }
    if (!haveValidOperator()) {
        Logger::getInstance()->logError("Operator value is invalid in <condition> element!");
        return false;
    }
    return true;
}

bool ConditionElement::haveValidConditionKey()
{
    if (StringTools::stringIsEmpty(mKey)) {
        Logger::getInstance()->logError("Condition key is empty!!");
        return false;
    }
    if (!isOneOf(StringTools::stringToUpper(mKey), kConditionKeys)) {
        Logger::getInstance()->logError("Condition key is invalid!");
        return false;
    }
    return true;
}

bool ConditionElement::haveValidOperator()
{
    if (StringTools::stringIsEmpty(mOperator)) {
        Logger::getInstance()->logError("Operator value is empty!");
        return false;
    }
    // An unlisted operator gives false without a log line here; endElement reports it. Only the
    // empty case is logged by this method itself.
    return isOneOf(StringTools::stringToUpper(mOperator), kOperators);
}

}  // namespace nrv
