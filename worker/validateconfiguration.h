// Checksum test of a parsed network configuration.
#pragma once

#include <cstddef>
#include <string>

namespace nrv {

class NetworkElement;
class RuntimeData;

// The configuration server signs the <content> section of network_config.xml
// with a keyed digest kept in the <checksum> element beside it. This test
// recomputes the digest from the file's bytes (or from a text the caller
// already holds), so that a configuration edited after it left the server is
// recognised. Made on the stack, run once, read, dropped.
class ValidateConfiguration {
public:
    // Results of isDataValid and isConfigurationValid.
    static constexpr int RESULT_NOT_RUN = 0;
    static constexpr int RESULT_VALID = 1;
    static constexpr int RESULT_INVALID = 2;
    static constexpr int RESULT_NO_DATA = 3;

    // An empty configurationText means: read the file at configurationFilePath.
    ValidateConfiguration(RuntimeData* runtimeData, std::string configurationFilePath,
                          std::string configurationText, NetworkElement* configurationRoot);

    // The bytes of the one <content> element: begin behind its start tag, end at its end
    // tag (npos when the section is not closed). False when there is no such element, or
    // more than one <content> or <network> element: such a text is tampered with.
    static bool contentBounds(const std::string& text, std::size_t& begin, std::size_t& end);
    // The part of a configuration text the checksum covers: the bytes of that element (to
    // the end of the text when it is not closed), with every " & " written " &amp; " as the
    // server digests it. False when contentBounds is; callers treat that as a mismatch,
    // never as a reason to digest something else.
    static bool checksummedSlice(const std::string& text, std::string& slice);
    // The keyed digest of that part (32 lower-case hexadecimal characters). False when there
    // is no section or the encoder fails. The encoder takes a C string: a NUL byte inside the
    // section ends it.
    static bool checksumDigest(const std::string& text, std::string& digest);

    void runValidationChecks();
    bool checksumIsValid();
    int isDataValid(bool result);
    int isConfigurationValid();

private:
    NetworkElement* configurationRoot;  // not owned
    std::string configurationFilePath;
    std::string configurationText;
    bool checksRun;
    bool haveData;
    bool checksumPassed;
    [[maybe_unused]] RuntimeData* runtimeData;  // not owned; kept for the checks' context
};

}  // namespace nrv
