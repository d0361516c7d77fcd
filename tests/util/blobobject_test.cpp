/*
 * Exercises BlobObject as an owning byte buffer described by a pointer and a length: what goes in
 * through the constructor or set() is compared with what toString() and get() hand back. Expected
 * values are built with explicit lengths, so bytes after an inner zero are compared too.
 */
#include "util/blobobject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace nrv {
namespace {

TEST(BlobObjectTest, NewBlobIsEmpty) {
    BlobObject blob;
    EXPECT_TRUE(blob.isEmpty());
    EXPECT_EQ(blob.toString(), "");
    // Marker values: a get() that returns false must leave both the pointer and the length
    // untouched.
    char* out = reinterpret_cast<char*>(0x1);
    unsigned int length = 77;
    EXPECT_FALSE(blob.get(&out, length));
    EXPECT_EQ(out, reinterpret_cast<char*>(0x1));
    EXPECT_EQ(length, 77u);
}

TEST(BlobObjectTest, NullOrZeroLengthEmptiesTheBlob) {
    char bytes[] = "abcde";
    struct Case { char* data; unsigned int length; };
    // Either a null pointer with a nonzero length or a valid pointer with length 0 empties the
    // blob, and set() still returns true.
    const Case cases[] = {{nullptr, 5}, {bytes, 0}};
    for (const auto& c : cases) {
        BlobObject blob(bytes, 5);
        ASSERT_FALSE(blob.isEmpty());
        EXPECT_TRUE(blob.set(c.data, c.length));
        EXPECT_TRUE(blob.isEmpty());
        EXPECT_EQ(blob.toString(), "");
    }
}

TEST(BlobObjectTest, SetReplacesAndKeepsInnerZeroBytes) {
    BlobObject blob;
    EXPECT_TRUE(blob.set("first", 5));
    const char second[] = {'a', '\0', 'b', '\0'};
    EXPECT_TRUE(blob.set(second, 4));
    EXPECT_EQ(blob.toString(), std::string(second, 4));

    char* out = nullptr;
    unsigned int length = 0;
    ASSERT_TRUE(blob.get(&out, length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(memcmp(out, second, 4), 0);
    // The copy is the caller's own: changing and freeing it leaves the blob.
    out[0] = 'z';
    free(out);
    EXPECT_EQ(blob.toString(), std::string(second, 4));
}

TEST(BlobObjectTest, ConstructorCopiesTheBytes) {
    char bytes[] = "secret";
    BlobObject blob(bytes, 6);
    bytes[0] = 'X';
    EXPECT_EQ(blob.toString(), "secret");
    blob.freeBlobMembers();
    EXPECT_TRUE(blob.isEmpty());
}

}  // namespace
}  // namespace nrv
