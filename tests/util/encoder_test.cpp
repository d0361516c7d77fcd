#include "util/encoder.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "buildsettings.h"
#include "util/localmd5.h"

namespace nrv {
namespace {

using Buffer = std::unique_ptr<char, decltype(&free)>;

// The copy ends at the first zero byte. A null result becomes "<null>", so an unexpected failure
// shows up as a mismatch and not as a crash.
std::string take(char* result) {
    Buffer owned(result, &free);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

// MD5 from OpenSSL, to check ours against an independent one.
std::string referenceMd5Hex(const std::string& bytes) {
    // Large enough for any OpenSSL digest; the call stores the real size, 16 for MD5, in length.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr), 1);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

// The result keeps the length of a, and bytes of a beyond the end of b stay unchanged. With 42
// bytes in a and 36 in b, the last 6 bytes of the result are a's own.
std::string xorBytes(const std::string& a, const std::string& b) {
    std::string out(a);
    for (std::size_t i = 0; i < b.size() && i < a.size(); ++i) out[i] = static_cast<char>(a[i] ^ b[i]);
    return out;
}

// The run-time key, rebuilt here from the build's key material.
std::string referenceKey() {
    const unsigned char fixed1[] = NRV_BUILD_KEY_FIXED_BYTES1;
    const unsigned char fixed2[] = NRV_BUILD_KEY_FIXED_BYTES2;
    // The XOR runs over the 32 characters of hexadecimal text, not the 16 raw bytes, so the parts
    // are 32 + 10 and 32 + 6 bytes long. Where two digits match the result is a zero byte, so the
    // key must be handled with its length and not as a C string.
    std::string part1 = xorBytes(referenceMd5Hex(NRV_BUILD_KEY_SEED1), referenceMd5Hex(NRV_BUILD_KEY_SEED2)) +
                        std::string(reinterpret_cast<const char*>(fixed1), sizeof(fixed1));
    std::string part2 = xorBytes(referenceMd5Hex(NRV_BUILD_KEY_SEED3), referenceMd5Hex(NRV_BUILD_KEY_SEED4)) +
                        std::string(reinterpret_cast<const char*>(fixed2), sizeof(fixed2));
    EXPECT_EQ(part1.size(), 42u);
    EXPECT_EQ(part2.size(), 36u);
    return xorBytes(part1, part2);
}

std::string upperHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    // The unsigned type keeps b >> 4 between 0 and 15; a negative char would index before the
    // digits.
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

TEST(LocalMd5Test, Rfc1321TestSuite) {
    struct Case { const char* in; const char* md5; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    Encoder encoder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(take(encoder.localmd5(c.in, static_cast<unsigned int>(strlen(c.in)))), c.md5);
    }
}

TEST(LocalMd5Test, PiecewiseAppendMatchesOpenSsl) {
    // Lengths around the 56- and 64-byte block edges, fed in uneven pieces.
    std::mt19937 random(7);
    Encoder encoder;
    // MD5 padding needs at least one marker byte and 8 length bytes. 55 bytes therefore still fit
    // one block (55 + 9 = 64), while 56 spill into a second; 119 and 120 are the same edge one
    // block later.
    for (std::size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string data(length, '\0');
        for (char& c : data) c = static_cast<char>(random());
        SCOPED_TRACE(length);
        EXPECT_EQ(take(encoder.localmd5(data.data(), static_cast<unsigned int>(length))), referenceMd5Hex(data));

        localmd5_state_t state;
        localmd5_init(&state);
        for (std::size_t at = 0; at < length;) {
            // Pieces of 1 to 70 bytes, capped at what is left, can end inside a block or run
            // across its edge.
            std::size_t piece = std::min<std::size_t>(length - at, 1 + random() % 70);
            localmd5_append(&state, reinterpret_cast<const uint8_t*>(data.data() + at), static_cast<int>(piece));
            // Appending zero or a negative number of bytes must leave the state unchanged.
            localmd5_append(&state, reinterpret_cast<const uint8_t*>(data.data()), 0);
            localmd5_append(&state, reinterpret_cast<const uint8_t*>(data.data()), -3);
            at += piece;
        }
        uint8_t digest[16];
        localmd5_finish(&state, digest);
        std::string raw(reinterpret_cast<char*>(digest), 16);
        // With length 0 the bytes behind the pointer must not matter: the digest is that of empty
        // text.
        EXPECT_EQ(take(encoder.localmd5(raw.data(), 0)), "d41d8cd98f00b204e9800998ecf8427e");
        std::string hex;
        for (uint8_t b : digest) {
            static const char kDigits[] = "0123456789abcdef";
            hex += kDigits[b >> 4];
            hex += kDigits[b & 0x0F];
        }
        EXPECT_EQ(hex, referenceMd5Hex(data));
    }
}

TEST(EncoderTest, DigestIsTheKeyedMd5OfTheStrippedText) {
    Encoder encoder;
    std::string keyDigest = referenceMd5Hex(referenceKey());
    struct Case { std::string text, stripped; };
    // Spaces, carriage returns and line feeds are stripped, but a tab stays.
    const Case cases[] = {
        {"", ""}, {"<network name=\"x\"/>\r\n", "<networkname=\"x\"/>"}, {"a\tb", "a\tb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // From the inside out: MD5 of the stripped text as hex, XOR with the hex MD5 of the key,
        // then MD5 of those 32 bytes.
        std::string want = referenceMd5Hex(xorBytes(referenceMd5Hex(c.stripped), keyDigest));
        EXPECT_EQ(take(encoder.encode(c.text.c_str())), want);
    }
}

TEST(EncoderTest, DigestIgnoresBlanksAndLineBreaks) {
    Encoder encoder;
    const std::string empty = take(encoder.encode(""));
    for (const char* blankOnly : {" ", "\r\n\r\n", " \n \r "}) {
        SCOPED_TRACE(testing::PrintToString(blankOnly));
        EXPECT_EQ(take(encoder.encode(blankOnly)), empty);
    }
    const std::string plain = take(encoder.encode("<a>value</a>"));
    for (const char* variant : {"<a> value </a>", "\r\n<a>value</a>\r\n", "<a>val\nue</a>", " < a > value < / a > "}) {
        SCOPED_TRACE(testing::PrintToString(variant));
        EXPECT_EQ(take(encoder.encode(variant)), plain);
    }
    EXPECT_NE(take(encoder.encode("<a>\tvalue</a>")), plain);
    EXPECT_NE(take(encoder.encode("<a>valuE</a>")), plain);
}

TEST(EncoderTest, DigestIsLowerCaseHex) {
    Encoder encoder;
    for (const char* text : {"", "x", "some longer configuration text & more"}) {
        std::string digest = take(encoder.encode(text));
        ASSERT_EQ(digest.size(), 32u);
        EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    }
    EXPECT_EQ(encoder.encode(nullptr), nullptr);
}

TEST(EncoderTest, ObfuscationIsTheInterleavedFormUnderTheKey) {
    const std::string key = referenceKey();
    Encoder encoder;
    for (std::string text : {"a", "secret", "P@ss w0rd!"}) {
        SCOPED_TRACE(text);
        std::string hex = upperHex(text);
        std::string doubled = text + text;
        std::string backwards(doubled.rbegin(), doubled.rend());
        std::string mixed;
        // Hex digits alternate with the doubled text read backwards; both are twice the text's
        // length. For "a" the hex is "61" and the reversed text "aa", which gives "6a1a". After
        // the XOR each of these 4 bytes is written as two digits, so one character becomes 8.
        for (std::size_t i = 0; i < hex.size(); ++i) {
            mixed += hex[i];
            mixed += backwards[i];
        }
        // The key starts over after 42 bytes, which a text of 11 or more characters reaches at 4
        // bytes each.
        for (std::size_t j = 0; j < mixed.size(); ++j) mixed[j] = static_cast<char>(mixed[j] ^ key[j % 42]);
        EXPECT_EQ(take(encoder.nrvObfuscate(text.c_str())), upperHex(mixed));
    }
}

TEST(EncoderTest, ObfuscationRoundTrips) {
    std::string allBytes;
    // Starts at 1 because the text is passed as a C string, which a zero byte would end.
    for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
    Encoder encoder;
    for (std::string text : {std::string("x"), std::string("secret"), std::string(100, 'k'), allBytes}) {
        SCOPED_TRACE(text.size());
        std::string hidden = take(encoder.nrvObfuscate(text.c_str()));
        ASSERT_EQ(hidden.size(), 8 * text.size());
        EXPECT_EQ(hidden.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(take(encoder.nrvDeobfuscate(hidden.c_str())), text);
        std::string lower = hidden;
        for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(take(Encoder().nrvCompoundDeobfuscate(lower.c_str())), text);
    }
    EXPECT_EQ(take(encoder.nrvObfuscate("")), "");
    EXPECT_EQ(take(encoder.nrvCompoundObfuscate("abc")), take(encoder.nrvObfuscate("abc")));
}

TEST(EncoderTest, DeobfuscateRefusesMalformedText) {
    Encoder encoder;
    // Empty text is valid and comes back empty; null is the mark of a refusal.
    EXPECT_EQ(take(encoder.nrvDeobfuscate("")), "");
    std::string hidden = take(encoder.nrvObfuscate("secret"));
    std::string flipped = hidden;
    // Chooses between A and B so that the digit changes whatever it was.
    flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
    struct Case { std::string text; };
    // Taking away or adding two digits keeps the length even, but 46 and 50 are not multiples of 8
    // as the 48 digits for "secret" are. The flipped digit leaves the length right, so only the
    // contents can give it away: each character is carried once as hex and twice as text.
    const Case cases[] = {
        {"ABC"},                           // odd length
        {hidden.substr(1)},                // odd length
        {hidden.substr(0, hidden.size() - 2)},
        {hidden + "00"},
        {flipped},                         // damaged
        {"zz" + hidden.substr(2)},         // not hexadecimal
        {std::string(hidden.size(), '0')},
        {"00"},
        {"G0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encoder.nrvDeobfuscate(c.text.c_str()), nullptr);
    }
    EXPECT_EQ(encoder.nrvDeobfuscate(nullptr), nullptr);
    EXPECT_EQ(encoder.nrvObfuscate(nullptr), nullptr);
}

TEST(EncoderTest, DeobfuscateSurvivesAnyHexText) {
    std::mt19937 random(11);
    Encoder encoder;
    for (int round = 0; round < 2000; ++round) {
        // 2 to 80 digits and always an even number, so no round ends merely because of an odd
        // length.
        std::string hex(2 * (1 + random() % 40), '0');
        for (char& c : hex) c = "0123456789abcdefABCDEF"[random() % 22];
        Buffer out(encoder.nrvDeobfuscate(hex.c_str()), &free);
        if (out) {
            // Only a consistent text gets through, and it round-trips.
            EXPECT_EQ(take(encoder.nrvDeobfuscate(take(encoder.nrvObfuscate(out.get())).c_str())), out.get());
        }
    }
}

}  // namespace
}  // namespace nrv
