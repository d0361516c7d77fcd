// An <options> block: the options of the network or of one network item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nrv {

class OptionElement;

class OptionsElement {
public:
    OptionsElement();
    ~OptionsElement();
    OptionsElement(const OptionsElement&) = delete;
    OptionsElement& operator=(const OptionsElement&) = delete;

    bool startElement(std::string name);
    bool endElement(std::string name, std::string text);
    bool handleAttributes(std::string name, std::string value);

    unsigned int getNumOptionElements();
    OptionElement* getOptionElementAt(unsigned int index);   // null (and a warning) when out of range
    OptionElement* getOptionElementById(unsigned long id);   // first in file order, or null

    std::vector<OptionElement*> mOptionElements;  // owned, file order
    bool mInOption = false;
    OptionElement* mCurrentOption = nullptr;      // owned while under construction
};

}  // namespace nrv
