// The checksum of network_config.xml as the tool writes it: the digest the
// worker's check expects, and how the <checksum> element carries it. Shared
// by nrvtool and its tests (header only: every .cpp in tools/ is a program).
#pragma once

#include <string>

#include "worker/validateconfiguration.h"

namespace nrv {

class ConfigChecksum {
public:
    static constexpr const char* kChecksumOpen = "<checksum>";
    static constexpr const char* kChecksumClose = "</checksum>";

    // Whether the text has a section to digest: exactly one <content>
    // element and at most one <network> element. The check fails every text
    // without one.
    static bool hasSection(const std::string& text) {
        std::string slice;
        return ValidateConfiguration::checksummedSlice(text, slice);
    }

    // The part of the text the digest covers, as the check reads it; empty
    // when there is no section.
    static std::string checksummedSlice(const std::string& text) {
        std::string slice;
        return ValidateConfiguration::checksummedSlice(text, slice) ? slice : std::string();
    }

    // The keyed digest the check expects (32 lower-case hexadecimal
    // characters), or the empty text when there is no section or the
    // encoder fails.
    static std::string digest(const std::string& text) {
        std::string sum;
        return ValidateConfiguration::checksumDigest(text, sum) ? sum : std::string();
    }

    // The text with its checksum element holding the digest: the first
    // <checksum> behind "</content>" gets the digest as its whole text, or
    // a new element is put right behind "</content>". False when the text
    // has no complete content section.
    static bool sign(const std::string& text, std::string& out) {
        std::size_t begin = 0;
        std::size_t close = 0;
        if (!ValidateConfiguration::contentBounds(text, begin, close) || close == std::string::npos) return false;
        std::string sum = digest(text);
        if (sum.empty()) return false;
        std::size_t afterContent = text.find('>', close);
        if (afterContent == std::string::npos) return false;
        ++afterContent;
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
