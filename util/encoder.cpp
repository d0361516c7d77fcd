#include "util/encoder.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "buildsettings.h"
#include "util/consoleoutput.h"
#include "util/localmd5.h"
#include "util/logger.h"

namespace nrv {

namespace {

constexpr unsigned char kFixedBytes1[] = NRV_BUILD_KEY_FIXED_BYTES1;
constexpr unsigned char kFixedBytes2[] = NRV_BUILD_KEY_FIXED_BYTES2;
// The fixed bytes follow 32 characters of MD5 text, so these sizes must agree with the part
// lengths below: 32 + 10 = 42 and 32 + 4 = 36.
static_assert(sizeof(kFixedBytes1) == 10 && sizeof(kFixedBytes2) == 4, "fixed key bytes of 10 and 4 bytes");

constexpr std::size_t kKeyPart1Length = 42;
constexpr std::size_t kKeyPart2Length = 36;
constexpr std::size_t kMd5HexLength = 32;

// Key material must not stay behind in freed memory.
void wipe(std::vector<unsigned char>& bytes) {
    // OPENSSL_cleanse is used because a plain memset before a release may be optimised away. It
    // must run before clear(), while size() still covers the old content.
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

void wipe(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(&text[0], text.size());
    text.clear();
}

// Returns the digest as 32 lower-case characters, not 16 raw bytes; the key and encode work on
// this text form. With a length of 0 the pointer is not read, so null is allowed then.
std::string md5Hex(const void* bytes, std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    localmd5_state_t state;
    localmd5_init(&state);
    // localmd5_append takes an int length: feed long inputs in slices.
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        // A slice is at most 2^30 bytes, which fits an int: 2^31 + 5 bytes go in as two full
        // slices and one of 5.
        int slice = length > (1u << 30) ? (1 << 30) : static_cast<int>(length);
        localmd5_append(&state, p, slice);
        p += slice;
        length -= static_cast<std::size_t>(slice);
    }
    uint8_t digest[16];
    localmd5_finish(&state, digest);
    std::string hex;
    for (uint8_t b : digest) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

std::string upperHex(const unsigned char* bytes, std::size_t length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    return hex;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A new zero-terminated malloc'ed copy, as every result of the encoder is.
char* newCString(const std::string& text) {
    // malloc rather than new, because callers release the result with free().
    char* copy = static_cast<char*>(malloc(text.size() + 1));
    if (copy == nullptr) return nullptr;
    memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// MD5 texts of two seeds XOR'ed byte by byte, then the fixed bytes.
std::vector<unsigned char> makeKeyPart(const std::string& seedA, const std::string& seedB,
                                       const unsigned char* fixed, std::size_t fixedLength) {
    std::string a = md5Hex(seedA.data(), seedA.size());
    std::string b = md5Hex(seedB.data(), seedB.size());
    std::vector<unsigned char> part(kMd5HexLength + fixedLength);
    for (std::size_t i = 0; i < kMd5HexLength; ++i) {
        // The characters are XOR'ed, not the digest values they spell: '3' (0x33) and 'a' (0x61)
        // give 0x52.
        part[i] = static_cast<unsigned char>(a[i] ^ b[i]);
    }
    memcpy(part.data() + kMd5HexLength, fixed, fixedLength);
    wipe(a);
    wipe(b);
    return part;
}

}  // namespace

// The seeds are set in the initialiser list because initKey1 and initKey2 read them in the body.
Encoder::Encoder()
    : seedText1(NRV_BUILD_KEY_SEED1),
      seedText2(NRV_BUILD_KEY_SEED2),
      seedText3(NRV_BUILD_KEY_SEED3),
      seedText4(NRV_BUILD_KEY_SEED4) {
    initKey1();
    initKey2();
}

Encoder::~Encoder() {
    wipe(keyPart1);
    wipe(keyPart2);
    wipe(seedText1);
    wipe(seedText2);
    wipe(seedText3);
    wipe(seedText4);
}

void Encoder::initKey1() {
    try {
        // makeKeyPart throws before the assignment, so on failure keyPart1 stays empty and
        // runtimeKey can detect it.
        keyPart1 = makeKeyPart(seedText1, seedText2, kFixedBytes1, sizeof(kFixedBytes1));
    } catch (const std::bad_alloc&) {
        ConsoleOutput::errorOut("Error creating encoder keys!  Encoder won't work!");
    }
}

void Encoder::initKey2() {
    try {
        keyPart2 = makeKeyPart(seedText3, seedText4, kFixedBytes2, sizeof(kFixedBytes2));
    } catch (const std::bad_alloc&) {
        ConsoleOutput::errorOut("Error allocating memory for encoder keys!");
    }
}

std::vector<unsigned char> Encoder::runtimeKey() const {
    std::vector<unsigned char> key;
    // Both lengths are checked before the XOR below, which indexes 36 bytes of each part.
    if (keyPart1.size() != kKeyPart1Length || keyPart2.size() != kKeyPart2Length) return key;
    key = keyPart1;
    // Only the first 36 bytes are mixed; the last 6 of the 42 come unchanged from keyPart1.
    for (std::size_t i = 0; i < kKeyPart2Length; ++i) key[i] ^= keyPart2[i];
    return key;
}

char* Encoder::encode(const char* text) {
    if (text == nullptr) {
        Logger::getInstance()->logError("Unable to compute the digest of a missing text!");
        return nullptr;
    }
    try {
        // The digest ignores blanks and line breaks, so that reformatting a
        // file does not break its checksum.
        std::string stripped;
        for (const char* p = text; *p != '\0'; ++p) {
            // Tabs and other characters still count: "a b" and "ab" share a digest, while "a\tb"
            // has its own.
            if (*p != ' ' && *p != '\r' && *p != '\n') stripped += *p;
        }
        std::vector<unsigned char> key = runtimeKey();
        if (key.empty()) return nullptr;
        std::string a = md5Hex(stripped.data(), stripped.size());
        std::string b = md5Hex(key.data(), key.size());
        wipe(key);
        unsigned char c[kMd5HexLength];
        // The digest is MD5(MD5(text) XOR MD5(key)), with both inner digests as hexadecimal text.
        // Changing any step, even the letter case, would make stored digests stop matching.
        for (std::size_t i = 0; i < kMd5HexLength; ++i) c[i] = static_cast<unsigned char>(a[i] ^ b[i]);
        wipe(b);
        std::string digest = md5Hex(c, sizeof(c));
        OPENSSL_cleanse(c, sizeof(c));
        return newCString(digest);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

char* Encoder::nrvObfuscate(const char* text) {
    if (text == nullptr) {
        Logger::getInstance()->logError("Unable to obfuscate a missing text!");
        return nullptr;
    }
    try {
        std::vector<unsigned char> key = runtimeKey();
        if (key.empty()) return nullptr;
        std::size_t length = strlen(text);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
        std::string hex = upperHex(bytes, length);
        // The text twice, read backwards, interleaved with its hexadecimal form.
        std::vector<unsigned char> mixed(4 * length);
        // For "AB" the hexadecimal form is "4142" and the backward text "BABA", so mixed becomes
        // "4B1A4B2A". An empty text skips the loop, so the modulo by length is not evaluated with
        // 0.
        for (std::size_t i = 0; i < 2 * length; ++i) {
            mixed[2 * i] = static_cast<unsigned char>(hex[i]);
            mixed[2 * i + 1] = bytes[(2 * length - 1 - i) % length];
        }
        // The key starts again after 42 bytes, which a text of 11 or more bytes reaches (44 mixed
        // bytes).
        for (std::size_t j = 0; j < mixed.size(); ++j) mixed[j] ^= key[j % key.size()];
        std::string result = upperHex(mixed.data(), mixed.size());
        wipe(key);
        wipe(hex);
        wipe(mixed);
        char* copy = newCString(result);
        wipe(result);
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

char* Encoder::nrvDeobfuscate(const char* hex) {
    if (hex == nullptr) {
        Logger::getInstance()->logError("Unable to de-obfuscate a missing text!");
        return nullptr;
    }
    std::size_t hexLength = strlen(hex);
    // Answered before the key is built, so an empty value works even when the key parts are
    // missing.
    if (hexLength == 0) return newCString(std::string());
    if (hexLength % 2 != 0) return nullptr;
    try {
        std::vector<unsigned char> key = runtimeKey();
        if (key.empty()) return nullptr;
        std::size_t n = hexLength / 2;
        std::vector<unsigned char> plain(n);
        bool wellFormed = true;
        for (std::size_t i = 0; i < n && wellFormed; ++i) {
            int high = hexValue(hex[2 * i]);
            int low = hexValue(hex[2 * i + 1]);
            wellFormed = high >= 0 && low >= 0;
            if (wellFormed) plain[i] = static_cast<unsigned char>(((high << 4) | low) ^ key[i % key.size()]);
        }
        wipe(key);
        // The secret is every second byte from the end, down to the middle.
        std::size_t m = wellFormed ? strnlen(reinterpret_cast<const char*>(plain.data()), n) : 0;
        std::string secret;
        // With "4B1A4B2A", m is 8: i = 8 takes 'A', i = 6 takes 'B', and i = 4 stops because 3 is
        // not above 4. The result is "AB".
        for (std::size_t i = m; i >= 1 && i - 1 > m / 2; i -= 2) secret += static_cast<char>(plain[i - 1]);

        // Only a text made by nrvObfuscate with this key is accepted: the
        // whole interleaved form (the secret's hexadecimal text and the
        // secret twice backwards) must come out again. Anything else (a
        // wrong key, a damaged value) would otherwise turn into other bytes.
        std::size_t length = secret.size();
        // Each secret byte takes four mixed bytes, so 8 decoded bytes must yield a secret of 2.
        // This also keeps the indexes of the comparison loop within plain.
        wellFormed = wellFormed && length > 0 && m == n && n == 4 * length;
        if (wellFormed) {
            std::string expectedHex = upperHex(reinterpret_cast<const unsigned char*>(secret.data()), length);
            for (std::size_t i = 0; i < 2 * length && wellFormed; ++i) {
                // toupper also accepts an inner hexadecimal form written in lower case.
                wellFormed = toupper(plain[2 * i]) == static_cast<unsigned char>(expectedHex[i]) &&
                             plain[2 * i + 1] == static_cast<unsigned char>(secret[(2 * length - 1 - i) % length]);
            }
            wipe(expectedHex);
        }
        wipe(plain);
        if (!wellFormed) {
            wipe(secret);
            Logger::getInstance()->logError("Unable to de-obfuscate a value that is not a valid obfuscated text!");
            return nullptr;
        }
        char* copy = newCString(secret);
        wipe(secret);
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The compound pair uses the same format as the plain pair, so values are interchangeable between
// them.
char* Encoder::nrvCompoundDeobfuscate(const char* hex) { return nrvDeobfuscate(hex); }

char* Encoder::nrvCompoundObfuscate(const char* text) { return nrvObfuscate(text); }

char* Encoder::localmd5(const char* bytes, unsigned int length) {
    // Null with a length of 0 is accepted and gives the MD5 of empty input.
    if (bytes == nullptr && length > 0) {
        Logger::getInstance()->logError("Unable to compute the MD5 of missing data!");
        return nullptr;
    }
    try {
        return newCString(md5Hex(bytes, length));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace nrv
