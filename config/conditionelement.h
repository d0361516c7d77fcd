// One <condition key="..." operator="...">value</condition> of a profile.
#pragma once

#include <string>

namespace nrv {

class ConditionElement {
public:
    ConditionElement();
    ~ConditionElement();

    bool startElement(std::string name);
    bool handleAttributes(std::string name, std::string value);
    bool parseAttributes(std::string name, std::string value);
    bool parseValue(std::string name, std::string text);
    bool endElement(std::string name, std::string text);

    bool haveValidConditionKey();  // OS, VERSION or TYPE in any letter case
    bool haveValidOperator();      // EQ, GE, LE or NE in any letter case

    // As spelt in the file; only their validation ignores letter case.
    std::string mKey;
    std::string mOperator;
    std::string mValue;
};

}  // namespace nrv
