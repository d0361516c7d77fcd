/*
 * Passes parser events to the condition being built and moves that condition into the list at its
 * closing tag. mInCondition and mCurrentCondition are set together on the opening tag and cleared
 * together on the closing one; between the two, attributes and other tags belong to the condition.
 * Outside a condition, unexpected tags and attributes are logged and accepted.
 */
#include "config/conditionselement.h"

#include <string_view>
#include <utility>

#include "config/conditionelement.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

ConditionsElement::ConditionsElement() = default;

ConditionsElement::~ConditionsElement()
{
    for (ConditionElement* condition : mConditionElements)
        delete condition;
    // Non-null only when a condition was opened but never closed; a finished one has moved to the
    // list, so nothing is deleted twice.
    delete mCurrentCondition;
}

bool ConditionsElement::startElement(std::string name)
{
    if (name == "condition"sv) {
        // A condition opened inside another replaces it, and the outer one's attributes are lost.
        // The inner closing tag then stores the inner condition, and the outer closing tag ends in
        // the unknown-tag warning of endElement.
        if (mCurrentCondition) {
            Logger::getInstance()->logWarning("Our temporary condition element was not used.");
            delete mCurrentCondition;
        }
        mCurrentCondition = new ConditionElement();
        mInCondition = true;
        return mCurrentCondition->startElement(std::move(name));
    }
    if (mInCondition && mCurrentCondition)
        return mCurrentCondition->startElement(std::move(name));
    if (name != "conditions"sv)
        Logger::getInstance()->logWarning("Unknown tag <" + name + "> in <conditions>!");
    return true;
}

bool ConditionsElement::endElement(std::string name, std::string text)
{
    if (mInCondition && mCurrentCondition) {
        // The name is copied because it is compared again below, while the text can be moved since
        // it has no further use.
        bool result = mCurrentCondition->endElement(name, std::move(text));
        if (name == "condition"sv) {
            // The condition is stored even when its validation failed, so the list alone does not
            // prove validity; the returned result carries that.
            mConditionElements.push_back(mCurrentCondition);
            mCurrentCondition = nullptr;
            mInCondition = false;
        }
        return result;
    }
    if (name != "conditions"sv)
        Logger::getInstance()->logWarning("Unknown tag </" + name + "> in <conditions>!");
    return true;
}

bool ConditionsElement::handleAttributes(std::string name, std::string value)
{
    if (mInCondition && mCurrentCondition)
        return mCurrentCondition->handleAttributes(name, value);
    Logger::getInstance()->logWarning("No attribute handler for <conditions>. (No attributes expected.)");
    return true;
}

unsigned int ConditionsElement::getNumConditionElements()
{
    return static_cast<unsigned int>(mConditionElements.size());
}

// The list keeps ownership, so callers must not delete the result or use it after this object is
// gone. With two conditions, indexes 0 and 1 are valid and 2 gives null.
ConditionElement* ConditionsElement::getConditionElementAt(unsigned int index)
{
    if (index >= mConditionElements.size()) {
        Logger::getInstance()->logError("Request to get condition element out of range.  Index requested : " +
                                        StringTools::stringFromUlong(index) + "  Total elements : " +
                                        StringTools::stringFromUlong(getNumConditionElements()));
        return nullptr;
    }
    return mConditionElements[index];
}

}  // namespace nrv
