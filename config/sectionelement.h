// One numbered <section> of a profile, holding its settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nrv {

class SettingElement;

class SectionElement {
public:
    static constexpr uint32_t kNoId = 2147483647u;

    SectionElement();
    ~SectionElement();
    SectionElement(const SectionElement&) = delete;
    SectionElement& operator=(const SectionElement&) = delete;

    bool startElement(std::string name);
    bool handleAttributes(std::string name, std::string value);
    bool parseAttributes(std::string name, std::string value);
    bool endElement(std::string name, std::string text);

    unsigned int getNumSettingElements();
    SettingElement* getSettingElementAt(unsigned int index);  // null (and an error) when out of range
    SettingElement* getSettingById(unsigned long id);         // first in file order, or null

    uint32_t mId = kNoId;
    std::vector<SettingElement*> mSettingElements;  // owned, file order
    SettingElement* mCurrentSetting = nullptr;      // owned while under construction
    bool mInSetting = false;
};

}  // namespace nrv
