// One <option id="..."> of an options block.
#pragma once

#include <cstdint>
#include <string>

namespace nrv {

class OptionElement {
public:
    // The id an element holds when the file gave none; such an option stops the parse.
    static constexpr uint32_t kNoId = 2147483647u;

    OptionElement();
    ~OptionElement();

    bool startElement(std::string name);
    bool endElement(std::string name, std::string text);
    bool handleAttributes(std::string name, std::string value);
    bool parseAttributes(std::string name, std::string value);

    uint32_t mId = kNoId;
    std::string mValue;
};

}  // namespace nrv
