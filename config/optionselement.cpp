/*
 * Collects options in file order from tag events and finds them again by position or by id. The
 * open option receives the events until a closing </option> moves it, with its ownership, into the
 * vector. Tags outside an option are logged and otherwise ignored.
 */
#include "config/optionselement.h"

#include <string_view>
#include <utility>

#include "config/optionelement.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

OptionsElement::OptionsElement() = default;

OptionsElement::~OptionsElement()
{
    for (OptionElement* option : mOptionElements)
        delete option;
    delete mCurrentOption;
}

bool OptionsElement::startElement(std::string name)
{
    // Unlike the other blocks, a nested <option> belongs to the open one.
    if (mInOption && mCurrentOption)
        return mCurrentOption->startElement(std::move(name));
    // Reached only when no option is open. A nested <option> therefore creates no second object:
    // its id overwrites the outer one, and the first </option> ends both.
    if (name == "option"sv) {
        delete mCurrentOption;
        mCurrentOption = new OptionElement();
        mInOption = true;
        return mCurrentOption->startElement(std::move(name));
    }
    if (name != "options"sv)
        Logger::getInstance()->logWarning("Unknown element <" + name + "> found under <options>.");
    return true;
}

bool OptionsElement::endElement(std::string name, std::string text)
{
    if (mInOption && mCurrentOption) {
        // The name must survive this call for the comparison below, so only the text is moved.
        bool result = mCurrentOption->endElement(name, std::move(text));
        if (name == "option"sv) {
            // An option without an id is stored as well, still holding kNoId; the false result is
            // what reports it.
            mOptionElements.push_back(mCurrentOption);
            mCurrentOption = nullptr;
            mInOption = false;
        }
        return result;
    }
    if (name != "options"sv)
        Logger::getInstance()->logWarning("Unknown closing element </" + name + "> found under <options.>");
    return true;
}

bool OptionsElement::handleAttributes(std::string name, std::string value)
{
    // Attributes must arrive between an option's start and end calls, since the open option is
    // their only target.
    if (mInOption && mCurrentOption)
        return mCurrentOption->handleAttributes(name, value);
    Logger::getInstance()->logWarning("No attribute handler for <options> element!  (No options are expected!)");
    return true;
}

unsigned int OptionsElement::getNumOptionElements()
{
    return static_cast<unsigned int>(mOptionElements.size());
}

OptionElement* OptionsElement::getOptionElementAt(unsigned int index)
{
    if (index >= mOptionElements.size()) {
        Logger::getInstance()->logWarning("Index out of range for option elements.  Requested : " +
                                          StringTools::stringFromUlong(index) + "  Max : " +
                                          StringTools::stringFromUlong(getNumOptionElements() - 1u));
        return nullptr;
    }
    return mOptionElements[index];
}

// A linear search that, unlike getOptionElementAt, logs nothing on a miss, so it suits asking
// whether an option is present. The result stays owned by this block.
OptionElement* OptionsElement::getOptionElementById(unsigned long id)
{
    for (OptionElement* option : mOptionElements)
        if (option->mId == id)
            return option;
    return nullptr;
}

}  // namespace nrv
