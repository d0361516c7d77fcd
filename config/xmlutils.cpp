#include "config/xmlutils.h"

#include "util/stringtools.h"

namespace nrv {

namespace {

struct Entity {
    const char* escaped;
    const char* plain;
};

// Order matters: "&amp;" is undone after "&lt;" so that "&amp;lt;" yields "&lt;",
// and "&agrave;" after "&amp;" so that "&amp;agrave;" yields the letter.
constexpr Entity kEntities[] = {
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&amp;", "&"},
    {"&agrave;", "\xC3\xA0"},
};

// Escaping runs "&" first so that the inserted entities are not escaped again.
constexpr Entity kEscapes[] = {
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&agrave;", "\xC3\xA0"},
};

}  // namespace

XmlUtils::XmlUtils() = default;
XmlUtils::~XmlUtils() = default;

std::string XmlUtils::fromXmlSafe(std::string text)
{
    for (const Entity& e : kEntities)
        text = StringTools::replaceInString(text, e.escaped, e.plain, true, false);
    return text;
}

std::string XmlUtils::toXmlSafe(std::string text)
{
    text = fromXmlSafe(text);
    for (const Entity& e : kEscapes)
        text = StringTools::replaceInString(text, e.plain, e.escaped, true, false);
    return text;
}

}  // namespace nrv
