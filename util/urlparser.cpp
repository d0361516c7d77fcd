/*
 * Takes a URL apart by cutting its text at "://", "/", "?", "&" and "=". parse() drops the
 * previous results, then runs one step per part; each step cuts the whole URL again, so no
 * position is handed from one to the next. The accessors return copies of what the last run
 * stored, and a URL that fails halfway keeps the parts found before the failure.
 */
#include "util/urlparser.h"

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

constexpr const char* kSchemeSeparator = "://";

// Entities whose "&" belongs to the text rather than separating query parameters.
constexpr const char* kXmlEntities[] = {"&lt;", "&amp;", "&gt;", "&quot;", "&apos;"};

} // namespace

UrlParser::UrlParser() = default;

UrlParser::~UrlParser() = default;

bool UrlParser::parse(std::string url) {
    if (StringTools::stringIsEmpty(url)) {
        return false;
    }
    // An empty URL has already returned, leaving the previous results as they were. Other input
    // starts from blank members, which keeps the pairs of an earlier URL out of this one.
    clear();
    mScheme = getScheme(url);
    if (StringTools::stringIsEmpty(mScheme)) {
        return false;
    }
    if (!getServer(url, mServer)) {
        return false;
    }
    if (!getFilenameAndPath(url, mFilenameAndPath)) {
        return false;
    }
    return getAttributeValuePairs(url);
}

std::string UrlParser::scheme() { return mScheme; }

std::string UrlParser::server() { return mServer; }

std::string UrlParser::filenameAndPath() { return mFilenameAndPath; }

std::vector<std::string> UrlParser::keys() { return mPairs.keys(); }

std::vector<std::string> UrlParser::values() { return mPairs.values(); }

std::string UrlParser::valueFromKey(std::string key) { return mPairs.valueForKey(key); }

void UrlParser::clear() {
    mScheme.clear();
    mServer.clear();
    mFilenameAndPath.clear();
    mPairs.clear();
}

std::string UrlParser::splitGetIndex(std::string text, std::string separator, unsigned int index) {
    if (StringTools::stringIsEmpty(text) || StringTools::stringIsEmpty(separator)) {
        return "";
    }
    const std::vector<std::string> pieces = StringTools::split(text, separator);
    // Too few pieces gives the same empty string as an empty piece, so callers cannot tell the two
    // apart.
    if (index >= pieces.size()) {
        return "";
    }
    return pieces[index];
}

std::string UrlParser::getScheme(std::string url) {
    if (StringTools::stringIsEmpty(url)) {
        return "";
    }
    return splitGetIndex(url, kSchemeSeparator, 0);
}

bool UrlParser::getServer(std::string url, std::string& server) {
    if (StringTools::stringIsEmpty(url)) {
        return false;
    }
    const std::string rest = splitGetIndex(url, kSchemeSeparator, 1);
    if (StringTools::stringIsEmpty(rest)) {
        return false;
    }
    const std::string host = splitGetIndex(rest, "/", 0);
    // Nothing before the first slash means a URL without a server: the call succeeds with an empty
    // name.
    if (StringTools::stringIsEmpty(host)) {
        server.clear();
        return true;
    }
    // Needed when a query follows the host directly: "host?a=1" has no slash to cut at, so the "?"
    // must end the name.
    server = splitGetIndex(host, "?", 0);
    return true;
}

bool UrlParser::getFilenameAndPath(std::string url, std::string& path) {
    if (StringTools::stringIsEmpty(url)) {
        return false;
    }
    std::string rest = splitGetIndex(url, kSchemeSeparator, 1);
    if (StringTools::stringIsEmpty(rest)) {
        return false;
    }
    // The query goes first, because a slash inside it would otherwise start the path: "host?a=/b"
    // has an empty path, not "/b".
    rest = splitGetIndex(rest, "?", 0);
    if (StringTools::stringIsEmpty(rest)) {
        return false;
    }
    if (StringTools::startsWith(rest, "/")) {
        path = rest;
        return true;
    }
    const std::size_t slash = rest.find('/');
    path = slash == std::string::npos ? std::string() : rest.substr(slash);
    return true;
}

bool UrlParser::isSpecialXmlChar(std::string text) {
    if (StringTools::stringIsEmpty(text)) {
        return false;
    }
    for (const char* entity : kXmlEntities) {
        if (StringTools::startsWith(text, entity)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> UrlParser::splitAtAnds(std::string query) {
    std::vector<std::string> pieces;
    if (StringTools::stringIsEmpty(query)) {
        return pieces;
    }
    std::size_t pieceStart = 0;
    std::size_t ampersand = query.find('&');
    while (ampersand != std::string::npos) {
        // An entity's ampersand leaves pieceStart alone, so the text around it stays in one piece:
        // "a=x&amp;y&b=2" gives "a=x&amp;y" and "b=2".
        if (!isSpecialXmlChar(query.substr(ampersand))) {
            pieces.push_back(query.substr(pieceStart, ampersand - pieceStart));
            pieceStart = ampersand + 1;
        }
        ampersand = query.find('&', ampersand + 1);
    }
    pieces.push_back(query.substr(pieceStart));
    return pieces;
}

bool UrlParser::getAttributeValuePairs(std::string url) {
    if (StringTools::stringIsEmpty(url)) {
        return false;
    }
    const std::string query = splitGetIndex(url, "?", 1);
    if (StringTools::stringIsEmpty(query)) {
        // A URL without a query is complete, so having no pairs counts as success.
        return true;
    }
    for (const std::string& piece : splitAtAnds(query)) {
        const std::vector<std::string> parts = StringTools::split(piece, std::string("="));
        if (parts.size() < 2) {
            Logger::getInstance()->logWarning("Discarding parameter '" + piece + "' because it didn't contain an =!");
            continue;
        }
        mPairs.addPair(parts[0], parts[1]);
    }
    return true;
}

} // namespace nrv
