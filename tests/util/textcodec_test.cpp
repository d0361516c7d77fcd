/*
 * Pins down how TextCodec turns text into a scrambled form of its base64 and back again. Texts go
 * through encode() and the result through decode(), with NrvBase64 as the yardstick for the
 * length. Further cases hand decode() altered or foreign input to fix what it skips, where it
 * stops and what it refuses.
 */
#include "util/textcodec.h"

#include <gtest/gtest.h>

#include <string>

#include "util/nrvbase64.h"

namespace nrv {
namespace {

TEST(TextCodecTest, EmptyTextGivesEmptyResult) {
    TextCodec codec;
    // The old content shows that encoding an empty text clears the output instead of leaving it
    // alone.
    std::string out = "stale";
    EXPECT_TRUE(codec.encode("", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(codec.decode("", out));
    EXPECT_EQ(out, "");
}

TEST(TextCodecTest, ScrambledTextIsAsLongAsItsBase64AndStable) {
    TextCodec codec;
    NrvBase64 base64;
    for (std::string text : {std::string("a"), std::string("*DEBUG* connecting to the server"), std::string(500, 'x')}) {
        SCOPED_TRACE(text.size());
        std::string plain;
        ASSERT_TRUE(base64.encode(reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<unsigned int>(text.size()), plain));
        std::string first;
        std::string second;
        ASSERT_TRUE(codec.encode(text, first));
        ASSERT_TRUE(codec.encode(text, second));
        EXPECT_EQ(first.size(), plain.size());
        EXPECT_EQ(first, second);
        EXPECT_NE(first, plain);
    }
}

TEST(TextCodecTest, EveryScrambledLineReadsBack) {
    // Long lines walk every shift over every symbol, padding included; with
    // a shift modulo 64 over 65 symbols some of these collided.
    TextCodec codec;
    std::string allBytes;
    // Starts at 1 because a zero byte would cut the round trip short, as
    // DecodeStopsAtFirstZeroByte shows.
    for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
    std::string texts[] = {"x", "xy", "xyz", "*DEBUG* password accepted", allBytes, allBytes + allBytes + "ab"};
    for (int n = 1; n < 200; ++n) texts[0] += static_cast<char>('a' + n % 26);
    for (const auto& text : texts) {
        // Steps of 7 give lengths 1, 8, 15 and so on, whose remainders modulo 3 are 1, 2 and 0, so
        // the longer texts meet the three base64 endings: two padding signs, one and none.
        for (std::size_t cut = 1; cut <= text.size(); cut += 7) {
            std::string piece = text.substr(0, cut);
            SCOPED_TRACE(piece.size());
            std::string scrambled;
            std::string back;
            ASSERT_TRUE(codec.encode(piece, scrambled));
            ASSERT_TRUE(codec.decode(scrambled, back));
            EXPECT_EQ(back, piece);
        }
    }
}

TEST(TextCodecTest, DecodeIgnoresTabs) {
    TextCodec codec;
    std::string scrambled;
    ASSERT_TRUE(codec.encode("hello world", scrambled));
    std::string tabbed = "\t" + scrambled.substr(0, 5) + "\t\t" + scrambled.substr(5) + "\t";
    std::string back;
    ASSERT_TRUE(codec.decode(tabbed, back));
    EXPECT_EQ(back, "hello world");
}

TEST(TextCodecTest, DecodeStopsAtFirstZeroByte) {
    TextCodec codec;
    std::string scrambled;
    // The explicit length keeps the zero byte and "cd"; a plain literal would end after "ab".
    ASSERT_TRUE(codec.encode(std::string("ab\0cd", 5), scrambled));
    std::string back;
    ASSERT_TRUE(codec.decode(scrambled, back));
    EXPECT_EQ(back, "ab");
}

TEST(TextCodecTest, DecodeRefusesForeignSymbols) {
    TextCodec codec;
    std::string scrambled;
    ASSERT_TRUE(codec.encode("hello", scrambled));
    // "hello" scrambles to 8 characters, so dropping the first leaves 7, which is no whole number
    // of base64 groups.
    for (std::string bad : {scrambled + "!", scrambled.substr(1), std::string("ab\0c", 4), std::string("\xff\xfe")}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        std::string back;
        EXPECT_FALSE(codec.decode(bad, back));
    }
}

}  // namespace
}  // namespace nrv
