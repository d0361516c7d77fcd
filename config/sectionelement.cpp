/*
 * Builds one section from a stream of start-tag, attribute and end-tag calls and then serves its
 * settings by position or by id. While a setting is open, tags, attributes and texts are passed on
 * to it; otherwise they are handled as the section's own. The setting under construction is held
 * apart and joins the owned list at its end tag, so the lookups don't see it earlier.
 */
#include "config/sectionelement.h"

#include <string_view>
#include <utility>

#include "config/configparser.h"
#include "config/settingelement.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

SectionElement::SectionElement() = default;

SectionElement::~SectionElement()
{
    // Finished settings and one left open by a parse that stopped midway are held separately, so
    // both need freeing.
    for (SettingElement* setting : mSettingElements)
        delete setting;
    delete mCurrentSetting;
}

bool SectionElement::startElement(std::string name)
{
    if (name == "section"sv)
        return true;
    // Once a setting is open, its nested tags must reach it too, or they would be reported as
    // unknown section tags.
    if (name == "setting"sv || mInSetting) {
        if (name == "setting"sv) {
            if (mCurrentSetting) {
                Logger::getInstance()->logWarning("Our temporary setting element wasn't used.");
                delete mCurrentSetting;
            }
            mCurrentSetting = new SettingElement();
            mInSetting = true;
        }
        return mCurrentSetting->startElement(std::move(name));
    }
    Logger::getInstance()->logWarning("Unknown tag <" + name + "> under <section> element.");
    return true;
}

bool SectionElement::handleAttributes(std::string name, std::string value)
{
    if (mInSetting && mCurrentSetting)
        return mCurrentSetting->handleAttributes(name, value);
    return parseAttributes(name, value);
}

bool SectionElement::parseAttributes(std::string name, std::string value)
{
    if (name == "id"sv)
        mId = ConfigParser::idFromString(value);
    else
        Logger::getInstance()->logWarning("Unknown Section Element attribute '" + name + "'.");
    return true;
}

bool SectionElement::endElement(std::string name, std::string text)
{
    // After the setting closes, mInSetting is false, so a following "section" end tag falls
    // through to the id check below.
    if (mInSetting && mCurrentSetting) {
        bool result = mCurrentSetting->endElement(name, std::move(text));
        if (name == "setting"sv) {
            // The setting joins the list even when its own end check returned false; the caller
            // learns of that only through the result.
            mSettingElements.push_back(mCurrentSetting);
            mCurrentSetting = nullptr;
            mInSetting = false;
        }
        return result;
    }
    if (name != "section"sv) {
        Logger::getInstance()->logWarning("Unknown tag </" + name + "> under <section>!");
        return true;
    }
    if (mId == kNoId) {
        Logger::getInstance()->logError("No section id was set!");
        return false;
    }
    return true;
}

unsigned int SectionElement::getNumSettingElements()
{
    return static_cast<unsigned int>(mSettingElements.size());
}

SettingElement* SectionElement::getSettingElementAt(unsigned int index)
{
    if (index >= mSettingElements.size()) {
        Logger::getInstance()->logError("Out of range getting setting element.  Requested : " +
                                        StringTools::stringFromUlong(index) + "  Max : " +
                                        StringTools::stringFromUlong(getNumSettingElements() - 1u));
        return nullptr;
    }
    return mSettingElements[index];
}

SettingElement* SectionElement::getSettingById(unsigned long id)
{
    for (SettingElement* setting : mSettingElements)
        if (setting->mId == id)
            return setting;
    return nullptr;
}

}  // namespace nrv
