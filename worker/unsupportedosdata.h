// What the user interface shows when the operating system is not supported.
#pragma once

#include <string>

namespace nrv {

class UnsupportedOsData {
public:
    UnsupportedOsData(std::string message, std::string url);

    std::string getMessage() const;
    std::string getUrl() const;

private:
    std::string message;
    std::string url;
};

}  // namespace nrv
