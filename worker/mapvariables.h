// Substitution of dollar-brace variables such as ${USERNAME} in texts of the configuration.
#pragma once

#include <set>
#include <string>

namespace nrv {

class RuntimeData;

// Replaces ${NAME} (the name in any letter case) by values of the running session: the
// application version, the user's input and enrolment values, OS and hardware facts, values of
// the configuration and of the selected profile, and facts of the selected interface. Also turns
// "//" (outside texts that begin with "http") and pairs of backslashes into line breaks. A name
// that nothing covers stays as it was written. Made on the caller's stack; keeps no state
// between calls.
class MapVariables {
public:
    explicit MapVariables(RuntimeData* runtimeData);

    // With urlEncode every inserted value, and the inserted line breaks, are percent-encoded.
    std::string map(std::string text, bool urlEncode);
    std::string map(std::string text);

    std::string mapInternalData(std::string text, bool urlEncode);
    std::string mapOsVersionData(std::string text, bool urlEncode);
    std::string mapConfigurationFileData(std::string text, bool urlEncode);
    std::string mapInterfaceData(std::string text, bool urlEncode);

    // Every occurrence of "${" + name + "}", in any letter case, becomes the value.
    std::string replaceVariableUpperAndLower(std::string text, std::string name, bool urlEncode, std::string value);
    // ${SETTING_n}: the additional value of setting n of the selected profile ("" when it has none).
    std::string replaceSettingValues(std::string text, bool urlEncode);

    std::string getShortUsername(std::string name, bool fromRight, unsigned int count);
    std::string getBaseUrl();
    std::string getNicDetails();

    // Most ${SETTING_n} replacements one text may take; a text that needs more (values that
    // multiply each other's references) keeps the rest as written.
    static constexpr int kMaxSettingReplacements = 64;

private:
    std::string expandSettings(const std::string& text, bool urlEncode, std::set<int>& expanding,
                               int& replacements);

    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
