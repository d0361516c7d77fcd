#ifndef NRV_UTIL_URLPARSER_H
#define NRV_UTIL_URLPARSER_H

#include "util/attributevaluepairs.h"

#include <string>
#include <vector>

namespace nrv {

// Splits a URL into scheme, server, path and query pairs. Nothing is decoded: percent-escapes
// and XML entities stay as written.
class UrlParser {
public:
    UrlParser();
    ~UrlParser();

    virtual bool parse(std::string url);

    std::string scheme();
    std::string server();
    std::string filenameAndPath();
    std::vector<std::string> keys();
    std::vector<std::string> values();
    std::string valueFromKey(std::string key);
    void clear();

    std::string splitGetIndex(std::string text, std::string separator, unsigned int index);
    std::string getScheme(std::string url);
    bool getServer(std::string url, std::string& server);
    bool getFilenameAndPath(std::string url, std::string& path);
    bool isSpecialXmlChar(std::string text);
    std::vector<std::string> splitAtAnds(std::string query);
    bool getAttributeValuePairs(std::string url);

private:
    std::string mScheme;
    std::string mServer;
    std::string mFilenameAndPath;
    AttributeValuePairs mPairs;
};

} // namespace nrv

#endif
