/*
 * Checks a record that owns a copy of an SSID's bytes and carries a hidden state next to them. The
 * bytes are counted, not read as C text, so zero bytes and values above 127 must survive. Changing
 * the bytes leaves the hidden state alone, while clear() resets both. Equality looks at these two
 * parts only, and copies must not share a buffer with their source.
 */
#include "os/ssiddata.h"

#include <gtest/gtest.h>

#include <string>

namespace nrv {
namespace {

SsidData makeSsid(const std::string& text, int hidden) {
    SsidData ssid;
    ssid.setSsid(text);
    ssid.setIsHidden(hidden);
    return ssid;
}

TEST(SsidDataTest, NewAndClearedRecordsAreEmpty) {
    SsidData fresh;
    SsidData cleared = makeSsid("Lab", SSID_HIDDEN_YES);
    cleared.clear();
    for (const SsidData* ssid : {&fresh, &cleared}) {
        EXPECT_EQ(ssid->getIsHidden(), SSID_HIDDEN_UNKNOWN);
        EXPECT_EQ(ssid->getSsidLength(), 0u);
        EXPECT_TRUE(ssid->isEmpty());
        EXPECT_EQ(ssid->getSsidAsString(), "");
        EXPECT_EQ(ssid->getSsidAsHexString(), "");
    }
}

TEST(SsidDataTest, EqualityFollowsHiddenStatesAndBytes) {
    struct Case {
        const char* left;
        int leftHidden;
        const char* right;
        int rightHidden;
        bool equal;
    };
    // SSID_HIDDEN_IGNORE on either side switches off the comparison of hidden states, but the
    // bytes must still match exactly, case and length included. SSID_HIDDEN_UNKNOWN is no such
    // wildcard: it equals itself and differs from SSID_HIDDEN_NO. Two empty SSIDs still differ
    // when their hidden states do.
    const Case cases[] = {
        {"Lab", SSID_HIDDEN_UNKNOWN, "Lab", SSID_HIDDEN_UNKNOWN, true},
        {"Lab", SSID_HIDDEN_YES, "Lab", SSID_HIDDEN_NO, false},
        {"Lab", SSID_HIDDEN_IGNORE, "Lab", SSID_HIDDEN_YES, true},
        {"Lab", SSID_HIDDEN_NO, "Lab", SSID_HIDDEN_IGNORE, true},
        {"Lab", SSID_HIDDEN_IGNORE, "Lab", SSID_HIDDEN_IGNORE, true},
        {"Lab", SSID_HIDDEN_NO, "Lab", SSID_HIDDEN_NO, true},
        {"Lab", SSID_HIDDEN_YES, "Lab", SSID_HIDDEN_YES, true},
        {"Lab", SSID_HIDDEN_UNKNOWN, "Lab", SSID_HIDDEN_NO, false},
        {"Lab", SSID_HIDDEN_IGNORE, "lab", SSID_HIDDEN_IGNORE, false},
        {"Lab", SSID_HIDDEN_NO, "Labs", SSID_HIDDEN_NO, false},
        {"", SSID_HIDDEN_NO, "", SSID_HIDDEN_NO, true},
        {"", SSID_HIDDEN_NO, "", SSID_HIDDEN_YES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + "/" + std::to_string(c.leftHidden) + " vs " + c.right + "/" +
                     std::to_string(c.rightHidden));
        SsidData left = makeSsid(c.left, c.leftHidden);
        SsidData right = makeSsid(c.right, c.rightHidden);
        EXPECT_EQ(left.equals(right), c.equal);
        // Equality has to be symmetric, so each pair is also compared the other way round.
        EXPECT_EQ(right.equals(left), c.equal);
    }
}

TEST(SsidDataTest, BitSetsTakeNoPartInEquality) {
    SsidData left = makeSsid("Lab", SSID_HIDDEN_NO);
    SsidData right = makeSsid("Lab", SSID_HIDDEN_NO);
    left.add80211EncryptionTypes(0x4);
    right.add80211AuthenticationTypes(0x20);
    EXPECT_TRUE(left.equals(right));
}

TEST(SsidDataTest, TextWithZeroByteKeepsEveryByte) {
    // The explicit length 5 is needed, as a plain literal would stop at the zero byte and give
    // "ab".
    const std::string text("ab\0cd", 5);
    SsidData ssid;
    ASSERT_TRUE(ssid.setSsid(text));
    EXPECT_EQ(ssid.getSsidLength(), 5u);
    EXPECT_EQ(ssid.getSsidAsString(), text);
    // Index 5 is one past the last SSID byte: the buffer ends in an extra zero that the length
    // does not count.
    EXPECT_EQ(ssid.getSsidBytes()[5], '\0');
}

TEST(SsidDataTest, EmptyTextKeepsHiddenState) {
    SsidData ssid = makeSsid("Lab", SSID_HIDDEN_YES);
    ASSERT_TRUE(ssid.setSsid(std::string()));
    EXPECT_EQ(ssid.getSsidLength(), 0u);
    EXPECT_TRUE(ssid.isEmpty());
    EXPECT_EQ(ssid.getIsHidden(), SSID_HIDDEN_YES);
}

TEST(SsidDataTest, NullOrZeroLengthBytesLeaveRecordEmpty) {
    SsidData ssid = makeSsid("Lab", SSID_HIDDEN_NO);
    // A null pointer wins over the stated length of 5: the call succeeds and empties the record
    // instead of reading from it.
    EXPECT_TRUE(ssid.setSsid(nullptr, 5));
    EXPECT_TRUE(ssid.isEmpty());
    // Fill the record again, or the zero-length call would be tried on one that is already empty.
    ssid.setSsid("Lab");
    EXPECT_TRUE(ssid.setSsid("xyz", 0));
    EXPECT_TRUE(ssid.isEmpty());
    EXPECT_EQ(ssid.getSsidBytes(), nullptr);
    EXPECT_EQ(ssid.getIsHidden(), SSID_HIDDEN_NO);
}

TEST(SsidDataTest, ThirtyTwoBytesComeBackWhole) {
    std::string bytes;
    for (int i = 0; i < 32; ++i) {
        // Gives 1, 8, 15 and so on up to 218: 32 different values, none of them zero, and above
        // 127 from index 19 on, so sign or text handling would show.
        bytes.push_back(static_cast<char>(i * 7 + 1));
    }
    SsidData ssid;
    ASSERT_TRUE(ssid.setSsid(bytes.data(), 32));
    EXPECT_EQ(ssid.getSsidAsString(), bytes);
    char* out = nullptr;
    unsigned int length = 0;
    EXPECT_TRUE(ssid.getSsid(&out, length));
    EXPECT_EQ(length, 32u);
    // The pointer handed out is the record's own buffer and not a copy, so the caller must not
    // free it.
    EXPECT_EQ(out, ssid.getSsidBytes());
    EXPECT_FALSE(ssid.getSsidAsHexString().empty());
}

TEST(SsidDataTest, CopiesOwnTheirBytes) {
    SsidData source = makeSsid("Lab", SSID_HIDDEN_YES);
    source.add80211EncryptionTypes(0x4);
    SsidData copy(source);
    EXPECT_TRUE(copy.equals(source));
    EXPECT_NE(copy.getSsidBytes(), source.getSsidBytes());
    // The encryption bits are not carried over by the copy constructor; the copy still equals its
    // source because equality ignores them.
    EXPECT_EQ(copy.get80211EncryptionTypes(), 0u);
    // Emptying the copy must leave the source intact, which would fail if both pointed at one
    // buffer.
    copy.clear();
    EXPECT_EQ(source.getSsidAsString(), "Lab");

    SsidData assigned;
    assigned = source;
    EXPECT_TRUE(assigned.equals(source));
    assigned.setSsid("Other");
    EXPECT_EQ(source.getSsidAsString(), "Lab");
    EXPECT_EQ(assigned.getSsidAsString(), "Other");

    // Copying a record without bytes has to work too, as there is no buffer to duplicate.
    SsidData empty;
    SsidData emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.isEmpty());
    EXPECT_EQ(emptyCopy.getSsidAsString(), "");
}

TEST(SsidDataTest, HiddenFlagFromBool) {
    SsidData ssid;
    ssid.setIsHidden(true);
    EXPECT_EQ(ssid.getIsHidden(), SSID_HIDDEN_YES);
    ssid.setIsHidden(false);
    EXPECT_EQ(ssid.getIsHidden(), SSID_HIDDEN_NO);
}

}  // namespace
}  // namespace nrv
