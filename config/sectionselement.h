// The <sections> block of a profile.
#pragma once

#include <string>
#include <vector>

namespace nrv {

class SectionElement;

class SectionsElement {
public:
    SectionsElement();
    ~SectionsElement();
    SectionsElement(const SectionsElement&) = delete;
    SectionsElement& operator=(const SectionsElement&) = delete;

    bool startElement(std::string name);
    bool endElement(std::string name, std::string text);
    bool handleAttributes(std::string name, std::string value);

    unsigned int getNumSectionElements();
    SectionElement* getSectionElementAt(unsigned int index);  // null (and an error) when out of range
    SectionElement* getSectionById(unsigned long id);         // first in file order, or null

    std::vector<SectionElement*> mSectionElements;  // owned, file order
    SectionElement* mCurrentSection = nullptr;      // owned while under construction
    bool mInSection = false;
};

}  // namespace nrv
