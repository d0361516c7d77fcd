/*
 * Fills a contact block from the end tags its parent passes down. endElement hands a child's name
 * and text to parseValue, which looks the name up in kFields and stores the text in the matching
 * string; start tags carry nothing to store.
 */
#include "config/contactelement.h"

#include <string_view>
#include <utility>

#include "util/logger.h"

using namespace std::string_view_literals;

namespace nrv {

namespace {

struct ContactField {
    std::string_view tag;
    std::string ContactElement::*field;
};

constexpr ContactField kFields[] = {
    {"message", &ContactElement::mMessage},
    {"name", &ContactElement::mName},
    {"email", &ContactElement::mEmail},
    {"phone", &ContactElement::mPhone},
    {"url", &ContactElement::mUrl},
    {"im", &ContactElement::mIm},
};

}  // namespace

ContactElement::ContactElement() = default;
ContactElement::~ContactElement() = default;

bool ContactElement::startElement(std::string)
{
    return true;
}

bool ContactElement::endElement(std::string name, std::string text)
{
    if (name == "contact"sv)
        return true;
    return parseValue(name, std::move(text));
}

bool ContactElement::parseValue(std::string name, std::string text)
{
    for (const ContactField& f : kFields) {
        if (name == f.tag) {
            this->*f.field = std::move(text);
            return true;
        }
    }
    // An unknown tag is only logged and still gives true, so it doesn't stop the parse.
    Logger::getInstance()->logWarning("Unknown tag <" + name + "> found in <contact> block!");
    return true;
}

}  // namespace nrv
