// Keyed digest of the configuration, reversible obfuscation of stored
// secrets, and plain MD5.
#pragma once

#include <string>
#include <vector>

namespace nrv {

// Each user makes a local Encoder; the key is rebuilt every time and never
// kept whole: it is assembled for one operation and wiped afterwards.
// Every result is a new zero-terminated buffer that the caller releases with
// free(); null means failure.
class Encoder {
public:
    Encoder();
    ~Encoder();

    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // 32 lower-case hexadecimal characters. Blanks, carriage returns and line
    // feeds anywhere in the text do not change the digest.
    char* encode(const char* text);
    // The secret behind an obfuscated text. "" gives "". Null for a text of
    // odd length, a non-hexadecimal character, or a text that was not made
    // by nrvObfuscate with this key.
    char* nrvDeobfuscate(const char* hex);
    // Upper-case hexadecimal, 8 characters per byte of text.
    char* nrvObfuscate(const char* text);
    char* nrvCompoundDeobfuscate(const char* hex);
    char* nrvCompoundObfuscate(const char* text);
    // MD5 of the bytes without key, 32 lower-case hexadecimal characters.
    char* localmd5(const char* bytes, unsigned int length);

private:
    void initKey1();
    void initKey2();
    // The 42-byte run-time key, or empty when the key parts are missing.
    std::vector<unsigned char> runtimeKey() const;

    std::string seedText1;
    std::string seedText2;
    std::string seedText3;
    std::string seedText4;
    std::vector<unsigned char> keyPart1;
    std::vector<unsigned char> keyPart2;
};

}  // namespace nrv
