#include "util/textcodec.h"

#include <cstdlib>
#include <cstring>

#include "util/nrvbase64.h"

namespace nrv {

namespace {

// The 64 base64 symbols and "=", each once, in two orders of our own. A
// scrambled line reads back only with these same two alphabets.
constexpr char kInputAlphabet[] = "pmcCDfv6rdI7jNnEWXA05RJY+OslQx3o4gu2=V/9iZBthPb1LS8zeMywqakTGFHKU";
constexpr char kOutputAlphabet[] = "0=aNGQudHiC9WfgFnEDBPAlX5kSxLORwsv31VTt+MIK84jqo67rJhme/byYpUzcZ2";
constexpr std::size_t kAlphabetSize = sizeof(kInputAlphabet) - 1;
static_assert(kAlphabetSize == 65 && sizeof(kOutputAlphabet) - 1 == 65, "both alphabets hold 65 symbols");

// Index of c in the alphabet, or -1. NUL is never a symbol.
int indexIn(const char* alphabet, char c) {
    if (c == '\0') return -1;
    const char* found = static_cast<const char*>(memchr(alphabet, c, kAlphabetSize));
    return found == nullptr ? -1 : static_cast<int>(found - alphabet);
}

}  // namespace

TextCodec::TextCodec() = default;

TextCodec::~TextCodec() = default;

bool TextCodec::encode(std::string text, std::string& out) {
    out.clear();
    std::string base64;
    NrvBase64 codec;
    if (!codec.encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()),
                      base64)) {
        return false;
    }
    out.reserve(base64.size());
    for (std::size_t i = 0; i < base64.size(); ++i) {
        int k = indexIn(kInputAlphabet, base64[i]);
        if (k < 0) return false;
        // Shift and wrap over all 65 symbols, so that every symbol maps to a
        // distinct one and the line reads back exactly.
        std::size_t shifted = (static_cast<std::size_t>(k) + i % kAlphabetSize) % kAlphabetSize;
        out += kOutputAlphabet[shifted];
    }
    return true;
}

bool TextCodec::decode(std::string text, std::string& out) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text) {
        if (c != '\t') symbols += c;
    }
    out.clear();
    std::string base64;
    base64.reserve(symbols.size());
    for (std::size_t j = 0; j < symbols.size(); ++j) {
        int k = indexIn(kOutputAlphabet, symbols[j]);
        if (k < 0) return false;
        std::size_t unshifted = (static_cast<std::size_t>(k) + kAlphabetSize - j % kAlphabetSize) % kAlphabetSize;
        base64 += kInputAlphabet[unshifted];
    }
    if (base64.empty()) return true;
    NrvBase64 codec;
    unsigned int length = 0;
    char* bytes = codec.decode(base64, &length);
    if (bytes == nullptr) return false;
    out.assign(bytes, strnlen(bytes, length));
    free(bytes);
    return true;
}

}  // namespace nrv
