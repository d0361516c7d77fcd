// Reader of session.properties: enrolment values and the DPSK handed to one run.
#pragma once

#include <string>

namespace nrv {

class ResourceParser;
class RuntimeData;

// session.properties holds key=value lines "enrollmentGuid",
// "authorizationToken" and "dpsk" (the DPSK in its obfuscated hexadecimal
// form). It is read after the command line was applied, so a value found here
// replaces one given earlier; a missing or blank value leaves it in place.
// Made on the stack for one parse.
class ParseSessionProperties {
public:
    explicit ParseSessionProperties(RuntimeData* runtimeData);
    ~ParseSessionProperties();

    ParseSessionProperties(const ParseSessionProperties&) = delete;
    ParseSessionProperties& operator=(const ParseSessionProperties&) = delete;

    // True when the file was read and everything found was stored. reportErrors
    // only chooses the level of the line that says the file could not be read.
    bool parse(std::string path, bool reportErrors);

    bool gatherData(ResourceParser* reader);
    // The de-obfuscated DPSK, or "" when the file gives none that decodes.
    std::string getDpskValue(ResourceParser* reader);

private:
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
