// The <conditions> block of a profile: on which machines the profile applies.
#pragma once

#include <string>
#include <vector>

namespace nrv {

class ConditionElement;

class ConditionsElement {
public:
    ConditionsElement();
    ~ConditionsElement();
    ConditionsElement(const ConditionsElement&) = delete;
    ConditionsElement& operator=(const ConditionsElement&) = delete;

    bool startElement(std::string name);
    bool endElement(std::string name, std::string text);
    bool handleAttributes(std::string name, std::string value);

    unsigned int getNumConditionElements();
    ConditionElement* getConditionElementAt(unsigned int index);  // null (and an error) when out of range

    std::vector<ConditionElement*> mConditionElements;  // owned, file order
    ConditionElement* mCurrentCondition = nullptr;      // owned while under construction
    bool mInCondition = false;
};

}  // namespace nrv
