/*
 * Builds one profile from tag events and answers setting lookups on it. Events go to the open
 * conditions or sections block if there is one, and otherwise to the profile's own flags and texts
 * through two lookup tables. A block's flag is set by its opening tag and cleared by its closing
 * tag, while the block itself stays for later lookups.
 */
#include "config/profileelement.h"

#include <string_view>
#include <utility>

#include "config/conditionelement.h"
#include "config/conditionselement.h"
#include "config/sectionelement.h"
#include "config/sectionselement.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

namespace {

// Pairs an attribute name with a pointer to the bool member it sets, so parseAttributes needs no
// branch per flag; a new flag takes one more row in kFlags.
struct ProfileFlag {
    std::string_view attribute;
    bool ProfileElement::*field;
};

constexpr ProfileFlag kFlags[] = {
    {"pre_runas", &ProfileElement::mPreRunAs},
    {"post_runas", &ProfileElement::mPostRunAs},
    {"show_pre_creds", &ProfileElement::mShowPreCreds},
};

// The same pairing for child tags whose text is stored unchanged in a string member.
struct ProfileText {
    std::string_view tag;
    std::string ProfileElement::*field;
};

constexpr ProfileText kTexts[] = {
    {"name", &ProfileElement::mName},
    {"pre_transition_script", &ProfileElement::mPreTransitionScript},
    {"post_transition_script", &ProfileElement::mPostTransitionScript},
    {"success_text", &ProfileElement::mSuccessText},
};

// Settings looked up without a section are searched in these sections, in order.
constexpr unsigned long kDefaultSections[] = {0, 1, 2};

}  // namespace

ProfileElement::ProfileElement() = default;

ProfileElement::~ProfileElement()
{
    delete mSections;
    delete mConditions;
}

bool ProfileElement::startElement(std::string name)
{
    // Accepts the profile's own opening tag, which ProfilesElement forwards right after creating
    // the object.
    if (name == "profile"sv)
        return true;
    // Conditions are tested first, so while that block is open even a <sections> tag goes to it.
    // The flag is set only after the block is allocated, which keeps the pointer below valid.
    if (name == "conditions"sv || mInConditions) {
        if (name == "conditions"sv) {
            delete mConditions;  // a repeated block replaces the earlier one
            mConditions = new ConditionsElement();
            mInConditions = true;
        }
        return mConditions->startElement(std::move(name));
    }
    if (name == "sections"sv || mInSections) {
        if (name == "sections"sv) {
            // As with conditions, the last <sections> block wins, and pointers to the earlier
            // block become invalid.
            delete mSections;
            mSections = new SectionsElement();
            mInSections = true;
        }
        return mSections->startElement(std::move(name));
    }
    // Other tags pass silently here; parseValue judges them at their closing tag, when their text
    // is known.
    return true;
}

bool ProfileElement::handleAttributes(std::string name, std::string value)
{
    if (mInConditions && mConditions)
        return mConditions->handleAttributes(name, value);
    if (mInSections && mSections)
        return mSections->handleAttributes(name, value);
    return parseAttributes(name, value);
}

bool ProfileElement::parseAttributes(std::string name, std::string value)
{
    for (const ProfileFlag& f : kFlags) {
        if (name == f.attribute) {
            // Writes through the member pointer, so the row that matched decides which flag
            // changes.
            this->*f.field = StringTools::boolFromString(value);
            return true;
        }
    }
    Logger::getInstance()->logWarning("Unknown attribute for the <profile> element!  Attribute : " + name);
    return true;
}

bool ProfileElement::parseValue(std::string name, std::string text)
{
    for (const ProfileText& t : kTexts) {
        if (name == t.tag) {
            // A repeated tag overwrites the earlier text.
            this->*t.field = std::move(text);
            return true;
        }
    }
    Logger::getInstance()->logWarning("Unknown tag <" + name + "> found in <profile> block!");
    return true;
}

bool ProfileElement::endElement(std::string name, std::string text)
{
    if (mInConditions && mConditions) {
        // The closing tag is forwarded before the flag is cleared, so the block sees its own end.
        bool result = mConditions->endElement(name, std::move(text));
        if (name == "conditions"sv)
            mInConditions = false;
        return result;
    }
    if (mInSections && mSections) {
        bool result = mSections->endElement(name, std::move(text));
        if (name == "sections"sv)
            mInSections = false;
        return result;
    }
    // The profile's own closing tag carries no value; without this test parseValue would warn
    // about it.
    if (name == "profile"sv)
        return true;
    return parseValue(name, std::move(text));
}

SettingElement* ProfileElement::getSetting(unsigned long sectionId, unsigned long settingId)
{
    if (!mSections)
        return nullptr;
    SectionElement* section = mSections->getSectionById(sectionId);
    if (!section)
        return nullptr;
    return section->getSettingById(settingId);
}

SettingElement* ProfileElement::getSetting(unsigned long settingId)
{
    // A missing section and a missing setting both give null and move the search on. A setting
    // present in sections 1 and 2 but not in 0 comes from section 1.
    for (unsigned long sectionId : kDefaultSections) {
        SettingElement* setting = getSetting(sectionId, settingId);
        if (setting)
            return setting;
    }
    return nullptr;
}

int ProfileElement::getInterfaceTypeUsed()
{
    if (!mConditions)
        return -1;
    // The comparison is case-sensitive, so a key "type" does not match, and the search ends at the
    // first match whatever its value.
    for (ConditionElement* condition : mConditions->mConditionElements)
        if (condition->mKey == "TYPE"sv)
            return StringTools::toInt(condition->mValue);
    return -1;
}

}  // namespace nrv
