// Base64 as RFC 4648 defines it: standard alphabet, "=" padding, no line
// breaks.
#pragma once

#include <memory>
#include <string>

namespace nrv {

class NrvBase64 {
public:
    NrvBase64();
    ~NrvBase64();

    NrvBase64(const NrvBase64&) = delete;
    NrvBase64& operator=(const NrvBase64&) = delete;

    // False (with an error line in the log) for null data; length 0 gives
    // an empty text.
    bool encode(const unsigned char* data, unsigned int length, std::string& out);
    // A new zero-terminated buffer that the caller releases with free(), its
    // byte count in *length. A blank text gives an empty string and leaves
    // *length as it was. Null (with an error line in the log) for a null
    // length, a length that is not a multiple of 4, a symbol outside the
    // alphabet or misplaced padding. Blanks and line breaks are not skipped.
    char* decode(std::string text, unsigned int* length);
    void buildDecodingTable();

private:
    // 256 entries indexed by unsigned byte; null until the first decode.
    std::unique_ptr<unsigned char[]> decodingTable;
};

}  // namespace nrv
