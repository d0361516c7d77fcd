/*
 * Takes a message and a URL by value, moves them into the object and hands out copies.
 */
#include "worker/unsupportedosdata.h"

#include <utility>

namespace nrv {

UnsupportedOsData::UnsupportedOsData(std::string message, std::string url)
    : message(std::move(message)), url(std::move(url))
{
}

std::string UnsupportedOsData::getMessage() const
{
    return message;
}

std::string UnsupportedOsData::getUrl() const
{
    return url;
}

}  // namespace nrv
