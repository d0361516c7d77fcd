/*
 * Collects the sections of a profile from start-tag, attribute and end-tag calls, passing whatever
 * arrives inside an open section down to it. A "section" start tag creates the object, and the
 * matching end tag moves it into the owned list. Lookups by position or id search that list alone,
 * so they don't find a section that is still open.
 */
#include "config/sectionselement.h"

#include <string_view>
#include <utility>

#include "config/sectionelement.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

SectionsElement::SectionsElement() = default;

SectionsElement::~SectionsElement()
{
    for (SectionElement* section : mSectionElements)
        delete section;
    // Non-null only when parsing stopped before the section's end tag.
    delete mCurrentSection;
}

bool SectionsElement::startElement(std::string name)
{
    if (name == "section"sv) {
        delete mCurrentSection;  // a section left open is discarded
        // The object must exist before the tag is forwarded, as attributes and nested tags that
        // follow are sent to it.
        mCurrentSection = new SectionElement();
        mInSection = true;
        return mCurrentSection->startElement(std::move(name));
    }
    if (mInSection && mCurrentSection)
        return mCurrentSection->startElement(std::move(name));
    if (name != "sections"sv)
        Logger::getInstance()->logWarning("Unknown tag <" + name + "> found in <sections>!");
    return true;
}

bool SectionsElement::endElement(std::string name, std::string text)
{
    if (mInSection && mCurrentSection) {
        bool result = mCurrentSection->endElement(name, std::move(text));
        if (name == "section"sv) {
            // Ownership passes to the list here, and clearing the pointer keeps the destructor
            // from deleting the section twice. A section refused for lack of an id is stored as
            // well.
            mSectionElements.push_back(mCurrentSection);
            mCurrentSection = nullptr;
            mInSection = false;
        }
        return result;
    }
    if (name != "sections"sv)
        Logger::getInstance()->logWarning("Unknown tag </" + name + "> found in <sections>!");
    return true;
}

bool SectionsElement::handleAttributes(std::string name, std::string value)
{
    if (mInSection && mCurrentSection)
        return mCurrentSection->handleAttributes(name, value);
    Logger::getInstance()->logWarning("No attribute handler for <sections> element!  (No attributes are expected.)");
    return true;
}

unsigned int SectionsElement::getNumSectionElements()
{
    return static_cast<unsigned int>(mSectionElements.size());
}

SectionElement* SectionsElement::getSectionElementAt(unsigned int index)
{
    if (index >= mSectionElements.size()) {
        Logger::getInstance()->logError("Out of range requesting section element.  Requested : " +
                                        StringTools::stringFromUlong(index) + "  Max : " +
                                        StringTools::stringFromUlong(getNumSectionElements() - 1u));
        return nullptr;
    }
    return mSectionElements[index];
}

// Scans in list order, so with two sections of id 5 the earlier one is returned. The section
// remains owned by this object.
SectionElement* SectionsElement::getSectionById(unsigned long id)
{
    for (SectionElement* section : mSectionElements)
        if (section->mId == id)
            return section;
    return nullptr;
}

}  // namespace nrv
