/*
 * Checks base64 in both directions: known vectors, round trips of raw bytes, blank text, null
 * arguments and malformed text. encoded() wraps the encoder and demands success, so the encoding
 * tests compare plain strings. Decoded memory goes straight into a Buffer where success is
 * expected, so free() releases it even when an assertion leaves the test early. Refusals show up
 * as a null result and as a line in the log that logText() reads back.
 */
#include "util/nrvbase64.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/scratchdir.h"
#include "util/logger.h"

namespace nrv {
namespace {

using Buffer = std::unique_ptr<char, decltype(&free)>;

// The log of this test process, in a directory of its own.
std::string logText() {
    // Both statics are set up on the first call, the directory before the path built from it. The
    // log is therefore created once per process, and later calls just read the file again.
    static const nrvtest::ScratchDir dir("nrvbase64");
    static const std::string path = [] {
        std::string made = dir / "test.log";
        Logger::getInstance()->create(made, "nrvbase64_test", "1");
        return made;
    }();
    return nrvtest::readFile(path);
}

std::string encoded(const std::string& bytes) {
    NrvBase64 codec;
    // Starts non-empty so that the empty vector proves encode() replaces the text, rather than
    // appending to it or leaving it alone.
    std::string out = "stale";
    EXPECT_TRUE(codec.encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<unsigned int>(bytes.size()), out));
    return out;
}

// RFC 4648, section 10.
struct Vector { const char* plain; const char* base64; };
constexpr Vector kRfcVectors[] = {
    {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(NrvBase64Test, EncodesRfcVectors) {
    for (const auto& v : kRfcVectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(encoded(v.plain), v.base64);
    }
}

TEST(NrvBase64Test, DecodesRfcVectors) {
    NrvBase64 codec;
    for (const auto& v : kRfcVectors) {
        SCOPED_TRACE(v.base64);
        // No vector has this length, so an untouched value can be told from a written one.
        unsigned int length = 12345;
        Buffer out(codec.decode(v.base64, &length), &free);
        ASSERT_NE(out, nullptr);
        std::string plain(v.plain);
        if (plain.empty()) {
            EXPECT_EQ(length, 12345u);  // a blank text leaves the length alone
        } else {
            EXPECT_EQ(length, plain.size());
        }
        // Reads up to the first zero byte, so this also depends on decode() ending its output with
        // one.
        EXPECT_EQ(std::string(out.get()), plain);
    }
}

TEST(NrvBase64Test, RoundTripOfEveryByteValue) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    NrvBase64 codec;
    for (std::size_t n : {1u, 2u, 3u, 255u, 256u}) {
        SCOPED_TRACE(n);
        // Takes the last n byte values: n = 3 gives FD FE FF, and n = 256 gives the full range
        // from 00. The sizes leave one, two or no bytes in the last group of three.
        std::string piece = all.substr(256 - n);
        std::string text = encoded(piece);
        // Each started group of three bytes costs four characters: n = 1 gives 4 * (3 / 3) = 4,
        // and n = 256 gives 4 * (258 / 3) = 344.
        EXPECT_EQ(text.size(), 4 * ((n + 2) / 3));
        unsigned int length = 0;
        Buffer out(codec.decode(text, &length), &free);
        ASSERT_NE(out, nullptr);
        // The explicit length is needed because the 256-byte piece begins with a zero byte, where
        // a C string would already end.
        EXPECT_EQ(std::string(out.get(), length), piece);
        // The terminator comes after the counted bytes and is not part of length.
        EXPECT_EQ(out.get()[length], '\0');
    }
}

TEST(NrvBase64Test, BlankTextDecodesToEmptyString) {
    NrvBase64 codec;
    for (const char* blank : {"", "  ", "\r\n\t"}) {
        unsigned int length = 9;
        Buffer out(codec.decode(blank, &length), &free);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out.get()[0], '\0');
        EXPECT_EQ(length, 9u);
    }
}

TEST(NrvBase64Test, RefusesNullArguments) {
    NrvBase64 codec;
    std::string out = "kept";
    EXPECT_FALSE(codec.encode(nullptr, 3, out));
    // The text is valid, so the null length pointer alone causes the refusal.
    EXPECT_EQ(codec.decode("Zm9v", nullptr), nullptr);
    std::string log = logText();
    EXPECT_NE(log.find("[!!! ERROR !!!] NULL value passed to NrvBase64::encode()!"), std::string::npos);
    EXPECT_NE(log.find("[!!! ERROR !!!] NULL was passed in to NrvBase64::decode()!"), std::string::npos);
}

TEST(NrvBase64Test, RefusesMalformedText) {
    NrvBase64 codec;
    struct Case { std::string text; const char* logLine; };
    // Padding counts only at the end of the text: "Zm=v" and "Zg=A" are refused although their
    // length is a multiple of four. The entry with a zero byte needs its explicit size of 4, or
    // the string would stop after "Zm".
    const Case cases[] = {
        {"Zm9vY", "Invalid base 64 length in NrvBase64::decode()!"},
        {"Zm9\n", "Invalid base 64 length in NrvBase64::decode()!"},
        {"Zm9vYg\n\n", "symbol outside its alphabet"},
        {"Zm=v", "symbol outside its alphabet"},
        {"Z=g=", "symbol outside its alphabet"},
        {"====", "symbol outside its alphabet"},
        {"Zg=A", "symbol outside its alphabet"},
        {std::string("Zm\0v", 4), "symbol outside its alphabet"},
        {"Zm\x80v", "symbol outside its alphabet"},
        {"Zm\xffv", "symbol outside its alphabet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        unsigned int length = 5;
        EXPECT_EQ(codec.decode(c.text, &length), nullptr);
        // A refused text leaves the caller's length as it was.
        EXPECT_EQ(length, 5u);
        EXPECT_NE(logText().find(c.logLine), std::string::npos);
    }
}

TEST(NrvBase64Test, NoByteSequenceReadsOutsideTheTable) {
    // Every byte value at every position of a group: no crash, and only the
    // 64 symbols (and padding at the end) are accepted.
    NrvBase64 codec;
    for (int b = 0; b < 256; ++b) {
        for (int position = 0; position < 4; ++position) {
            std::string text = "QUJD";
            text[position] = static_cast<char>(b);
            unsigned int length = 0;
            Buffer out(codec.decode(text, &length), &free);
            // b is an int from 0 to 255, which is within the range isalnum() accepts; a negative
            // char would not be.
            bool symbol = isalnum(b) || b == '+' || b == '/';
            // "QUJ=" has to decode even though the two unused low bits of 'J' (index 9, binary
            // 001001) are not zero.
            bool padding = b == '=' && position == 3;
            EXPECT_EQ(out != nullptr, symbol || padding) << b << " at " << position;
        }
    }
}

}  // namespace
}  // namespace nrv
