/*
 * Turns bytes into base 64 text and back by moving groups of 24 bits between three bytes and four
 * symbols. Encoding needs only the alphabet, while decoding reads a reverse table that its first
 * use with non-blank text builds and later calls on the same object share. Decoding checks the
 * whole text before it allocates the result, so a rejected text leaves no buffer behind and the
 * caller's length untouched.
 */
#include "util/nrvbase64.h"

#include <cstdlib>
#include <cstring>

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real table values run from 0 to 63, so this mark can't be mistaken for a symbol's value.
constexpr unsigned char kNotInAlphabet = 0xFF;

}  // namespace

NrvBase64::NrvBase64() = default;

NrvBase64::~NrvBase64() = default;

bool NrvBase64::encode(const unsigned char* data, unsigned int length, std::string& out) {
    if (data == nullptr) {
        Logger::getInstance()->logError("NULL value passed to NrvBase64::encode()!");
        return false;
    }
    out.clear();
    // Each started group of three bytes takes four symbols: 1 byte gives 4 * (3 / 3) = 4, and 4
    // bytes give 4 * (6 / 3) = 8.
    out.reserve(4 * ((static_cast<std::size_t>(length) + 2) / 3));
    for (unsigned int i = 0; i < length; i += 3) {
        unsigned int remaining = length - i;
        // The bytes fill the group from the top and missing ones stay zero. The single byte 0x4D
        // gives 0x4D0000, whose sixes are 19, 16, 0, 0, written as "TQ==".
        unsigned int group = static_cast<unsigned int>(data[i]) << 16;
        if (remaining > 1) group |= static_cast<unsigned int>(data[i + 1]) << 8;
        if (remaining > 2) group |= data[i + 2];
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += remaining > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        out += remaining > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    return true;
}

char* NrvBase64::decode(std::string text, unsigned int* length) {
    if (length == nullptr) {
        Logger::getInstance()->logError("NULL was passed in to NrvBase64::decode()!");
        return nullptr;
    }
    // Blank text is answered before the length test, which would otherwise reject three spaces,
    // for example.
    if (StringTools::stringIsEmpty(text)) return static_cast<char*>(calloc(1, 1));
    if (!decodingTable) buildDecodingTable();
    if (!decodingTable) {
        Logger::getInstance()->logError("Unable to allocate memory to store result data!");
        return nullptr;
    }
    if (text.size() % 4 != 0) {
        Logger::getInstance()->logError("Invalid base 64 length in NrvBase64::decode()!");
        return nullptr;
    }
    std::size_t padding = 0;
    if (text[text.size() - 1] == '=') ++padding;
    if (text[text.size() - 2] == '=') ++padding;
    // Padding stands only at the end, and "x=" followed by a symbol is not
    // padding at all. Every other symbol must be in the alphabet: the table
    // is read by unsigned byte, so no input byte reads outside it.
    bool wellFormed = !(padding == 1 && text[text.size() - 2] == '=');
    for (std::size_t i = 0; wellFormed && i < text.size() - padding; ++i) {
        wellFormed = decodingTable[static_cast<unsigned char>(text[i])] != kNotInAlphabet;
    }
    if (!wellFormed) {
        Logger::getInstance()->logError("Unable to decode base 64 text that holds a symbol outside its alphabet!");
        return nullptr;
    }
    // Each "=" stands for one byte that isn't there: "TQ==" gives 4 / 4 * 3 - 2 = 1.
    std::size_t decodedLength = text.size() / 4 * 3 - padding;
    // The extra byte stays zero from calloc and ends the result as a C string.
    char* result = static_cast<char*>(calloc(decodedLength + 1, 1));
    if (result == nullptr) {
        Logger::getInstance()->logError("Unable to allocate memory to store result data!");
        return nullptr;
    }
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned int group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            unsigned char symbol = static_cast<unsigned char>(text[i + j]);
            group = (group << 6) | (symbol == '=' ? 0u : decodingTable[symbol]);
        }
        // The bound on written drops the filler bytes of a padded last group: "TQ==" yields
        // 0x4D0000, of which only 0x4D is stored.
        for (int shift = 16; shift >= 0 && written < decodedLength; shift -= 8) {
            result[written++] = static_cast<char>((group >> shift) & 0xFF);
        }
    }
    *length = static_cast<unsigned int>(decodedLength);
    return result;
}

void NrvBase64::buildDecodingTable() {
    decodingTable.reset(new (std::nothrow) unsigned char[256]);
    if (!decodingTable) return;
    // The marks must go in before the 64 real entries, or they would wipe them out.
    memset(decodingTable.get(), kNotInAlphabet, 256);
    for (unsigned char i = 0; i < 64; ++i) decodingTable[static_cast<unsigned char>(kAlphabet[i])] = i;
}

}  // namespace nrv
