// Proves that a connection reaches the organisation's services by fetching a page.
#pragma once

#include <string>

namespace nrv {

class RuntimeData;

// One check: the page at the URL must answer 200, not be blank, and contain the expected text
// literally (case counts) or, failing that, match it as a regular expression.
class UrlValidationHelper {
public:
    explicit UrlValidationHelper(RuntimeData* runtimeData);

    bool urlIsValid(std::string url, std::string expected);

private:
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
