/*
 * Splits a line into a name and a value at its first equals sign and writes the pair back in the
 * same form. parseLine does its checks on local copies and assigns the members last, which is why
 * a rejected line cannot leave a half-updated pair.
 */
#include "config/attributevaluepair.h"

#include "util/stringtools.h"

namespace nrv {

AttributeValuePair::AttributeValuePair() = default;

AttributeValuePair::AttributeValuePair(std::string name, std::string value)
    : mName(std::move(name)), mValue(std::move(value)) {}

std::string AttributeValuePair::getName() { return mName; }

void AttributeValuePair::setName(std::string name) { mName = std::move(name); }

std::string AttributeValuePair::getValue() { return mValue; }

void AttributeValuePair::setValue(std::string value) { mValue = std::move(value); }

bool AttributeValuePair::parseLine(std::string line) {
    if (StringTools::stringIsEmpty(line)) {
        return false;
    }
    const std::string trimmed = StringTools::stripBeginningEndingSpaces(line);
    if (StringTools::stringIsEmpty(trimmed) || trimmed.find('=') == std::string::npos) {
        return false;
    }
    const std::vector<std::string> fragments = StringTools::split(trimmed, std::string("="));
    // Protects the access to fragments[0] below.
    if (fragments.empty()) {
        return false;
    }
    const std::string name = StringTools::stripBeginningEndingSpaces(fragments[0]);
    if (StringTools::stringIsEmpty(name)) {
        return false;
    }
    mName = name;
    // A value may itself contain equals signs: "path = a=b" splits into "path ", " a" and "b", is
    // rejoined as " a=b" and trimmed to "a=b".
    mValue = StringTools::stripBeginningEndingSpaces(reassembleLineFragments(fragments));
    return true;
}

std::string AttributeValuePair::reassembleLineFragments(std::vector<std::string> fragments) {
    if (fragments.size() < 2) {
        return "";
    }
    std::string joined = fragments[1];
    for (std::size_t i = 2; i < fragments.size(); ++i) {
        joined += "=" + fragments[i];
    }
    return joined;
}

// The setters store text untrimmed, so spaces given to them appear here too; only parseLine trims.
std::string AttributeValuePair::toString() { return mName + "=" + mValue + "\n"; }

} // namespace nrv
