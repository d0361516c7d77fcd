// The checksum of network_config.xml: which part of the file the keyed
// digest covers, and how the <checksum> element carries it. Shared by
// nrvtool and its tests (header only: every .cpp in tools/ is a program).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "util/encoder.h"
#include "util/stringtools.h"

namespace nrv {

class ConfigChecksum {
public:
    static constexpr const char* kContentOpen = "<content>";
    static constexpr const char* kContentClose = "</content>";
    static constexpr const char* kChecksumOpen = "<checksum>";
    static constexpr const char* kChecksumClose = "</checksum>";

    // Whether the text has a section to digest: a "<content>" that no
    // "</content>" precedes. The check fails every text without one.
    static bool hasSection(const std::string& text) {
        std::size_t open = text.find(kContentOpen);
        if (open == std::string::npos) return false;
        std::size_t close = text.find(kContentClose);
        return close == std::string::npos || close >= open + std::string(kContentOpen).size();
    }

    // The text between the first "<content>" and the first "</content>"
    // (to the end of the text when there is no closing tag), with every
    // " & " written " &amp; "; empty when there is no section.
    static std::string checksummedSlice(const std::string& text) {
        if (!hasSection(text)) return std::string();
        std::size_t begin = text.find(kContentOpen) + std::string(kContentOpen).size();
        std::size_t end = text.find(kContentClose);
        if (end == std::string::npos) end = text.size();
        return StringTools::replaceInString(text.substr(begin, end - begin), " & ", " &amp; ", true, false);
    }

    // The keyed digest of the slice (32 lower-case hexadecimal characters),
    // or the empty text when there is no section or the encoder fails. Like
    // the check, it reads the slice as a C string: a NUL byte ends it.
    static std::string digest(const std::string& text) {
        if (!hasSection(text)) return std::string();
        Encoder encoder;
        std::unique_ptr<char, decltype(&free)> result(encoder.encode(checksummedSlice(text).c_str()), &free);
        return result ? std::string(result.get()) : std::string();
    }

    // The text with its checksum element holding the digest: the first
    // <checksum> behind "</content>" gets the digest as its whole text, or
    // a new element is put right behind "</content>". False when the text
    // has no complete content section.
    static bool sign(const std::string& text, std::string& out) {
        std::size_t open = text.find(kContentOpen);
        std::size_t close = text.find(kContentClose);
        if (!hasSection(text) || close == std::string::npos || close < open) return false;
        std::string sum = digest(text);
        if (sum.empty()) return false;
        std::size_t afterContent = close + std::string(kContentClose).size();
        std::size_t checksumOpen = text.find(kChecksumOpen, afterContent);
        std::size_t checksumClose =
            checksumOpen == std::string::npos ? std::string::npos : text.find(kChecksumClose, checksumOpen);
        if (checksumClose == std::string::npos) {
            out = text.substr(0, afterContent) + kChecksumOpen + sum + kChecksumClose + text.substr(afterContent);
            return true;
        }
        std::size_t valueBegin = checksumOpen + std::string(kChecksumOpen).size();
        out = text.substr(0, valueBegin) + sum + text.substr(checksumClose);
        return true;
    }
};

}  // namespace nrv
