/*
 * Checks the value tree node that the D-Bus tests build their arguments from. A node holds one
 * kind at a time, and a parent owns its children, so deleting the root frees the tree. The tests
 * go from an unset node through the setters and changes of kind to arrays, dictionary entries and
 * whole trees. Several of them show a leak or a double free only when run under ASan.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dbus/variant.h"
#include "tests/dbus/dbustestsupport.h"

using nrv::Variant;
using namespace nrvtest;

// The neutral uint32 is 4294967295, not 0 as for the other numbers. Since each neutral value could
// also be a real one, only isSet() and getKind() tell whether a value is there.
TEST(VariantTest, NewNodeIsUnsetWithNeutralGetters) {
    Variant node;
    EXPECT_FALSE(node.isSet());
    EXPECT_EQ(node.getTypeAsString(), "NONE!");
    EXPECT_EQ(node.getString(), "");
    EXPECT_EQ(node.getUInt32(), 4294967295u);
    EXPECT_EQ(node.getInt32(), 0);
    EXPECT_EQ(node.getUInt64(), 0u);
    EXPECT_EQ(node.getInt64(), 0);
    EXPECT_EQ(node.getByte(), 0);
    EXPECT_FALSE(node.getBool());
    EXPECT_EQ(node.getArrayLength(), 0u);
    EXPECT_EQ(node.getFromArrayIndex(0), nullptr);
    EXPECT_EQ(node.getVariant(), nullptr);
    EXPECT_EQ(node.getDictionary(), nullptr);
}

TEST(VariantTest, EachSetterGivesItsKindAndValue) {
    struct Case {
        Variant* node;
        int32_t kind;
        const char* type;
    };
    // The 64-bit values are 2^40 and its negative, which a cut to 32 bits would turn into 0. Type
    // names continue into the content, so a variant with a number reads "variant/uint32", and a
    // dictionary entry also shows its key.
    const Case cases[] = {
        {str("text"), Variant::KIND_STRING, "string"},
        {u32(7), Variant::KIND_UINT32, "uint32"},
        {boolean(true), Variant::KIND_BOOL, "bool"},
        {byte(0xff), Variant::KIND_BYTE, "byte"},
        {u64(1ull << 40), Variant::KIND_UINT64, "uint64"},
        {i32(-5), Variant::KIND_INT32, "int32"},
        {i64(-(1ll << 40)), Variant::KIND_INT64, "int64"},
        {var(u32(1)), Variant::KIND_VARIANT, "variant/uint32"},
        {structure({str("a")}), Variant::KIND_STRUCT, "struct"},
        {array({u32(1)}), Variant::KIND_ARRAY, "array/uint32"},
        {entry("id", var(str("x"))), Variant::KIND_STRING_KEYED_DICTIONARY,
         "string keyed dictionary[id]/variant/string"},
    };
    for (const Case& c : cases) {
        // Takes over the node before the first check, so it is freed whatever the checks find.
        std::unique_ptr<Variant> owned(c.node);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.node->getKind(), c.kind);
        EXPECT_EQ(c.node->getTypeAsString(), c.type);
        EXPECT_TRUE(c.node->isSet());
    }
    std::unique_ptr<Variant> s(str("text")), n(u32(7)), b(boolean(true)), y(byte(0xff)), t(u64(1ull << 40)),
        i(i32(-5)), x(i64(-(1ll << 40)));
    EXPECT_EQ(s->getString(), "text");
    EXPECT_EQ(n->getUInt32(), 7u);
    EXPECT_TRUE(b->getBool());
    // Reads 255 and not -1, so the byte must come back unsigned.
    EXPECT_EQ(y->getByte(), 0xff);
    EXPECT_EQ(t->getUInt64(), 1ull << 40);
    EXPECT_EQ(i->getInt32(), -5);
    EXPECT_EQ(x->getInt64(), -(1ll << 40));
    // Getters of another kind give their neutral value.
    EXPECT_EQ(n->getString(), "");
    EXPECT_EQ(s->getUInt32(), 4294967295u);
    EXPECT_EQ(s->getInt32(), 0);
}

TEST(VariantTest, SettersReleaseThePreviousContent) {
    // Run under ASan: every released child, key and inner node must be freed.
    std::unique_ptr<Variant> node(array({str("a"), str("b"), str("c")}));
    node->setString("now a string");
    EXPECT_EQ(node->getArrayLength(), 0u);
    EXPECT_EQ(node->getString(), "now a string");

    node.reset(array({u32(1), u32(2)}));
    // Adding a struct member to an array does not append to it: the node changes kind, drops both
    // numbers and starts again with one member.
    node->addToStruct(str("member"));
    EXPECT_TRUE(node->isStruct());
    EXPECT_EQ(node->getStructLength(), 1u);
    EXPECT_EQ(node->getFromStructIndex(0)->getString(), "member");

    node.reset(var(str("inner")));
    node->setUInt32(5);
    EXPECT_EQ(node->getVariant(), nullptr);
    EXPECT_EQ(node->getUInt32(), 5u);

    node.reset(entry("key", str("value")));
    node->addToArray(u32(1));
    EXPECT_FALSE(node->containsDictionary());
    // An entry's key is read through getString(), so the empty text proves that the key went along
    // with the value.
    EXPECT_EQ(node->getString(), "");
}

// A null child takes up a place and counts in the length. Index 1 and the out of range index 3
// both give null, so only the length tells them apart. The type name follows the first child
// alone.
TEST(VariantTest, ArraysKeepOrderAndNullChildren) {
    std::unique_ptr<Variant> node(new Variant());
    node->addToArray(str("first"));
    node->addToArray(nullptr);
    node->addToArray(str("third"));
    EXPECT_EQ(node->getArrayLength(), 3u);
    EXPECT_EQ(node->getFromArrayIndex(0)->getString(), "first");
    EXPECT_EQ(node->getFromArrayIndex(1), nullptr);
    EXPECT_EQ(node->getFromArrayIndex(2)->getString(), "third");
    EXPECT_EQ(node->getFromArrayIndex(3), nullptr);
    EXPECT_EQ(node->getTypeAsString(), "array/string");
}

// An array without children and one whose single child is null both count as empty, though their
// type names differ. Code that looks for emptiness should ask isEmptyArray() and not compare the
// length with 0.
TEST(VariantTest, EmptyArrayHasOneFormAndReadersAcceptTheOther) {
    Variant empty;
    empty.setEmptyArray();
    EXPECT_TRUE(empty.isArray());
    EXPECT_EQ(empty.getArrayLength(), 0u);
    EXPECT_EQ(empty.getTypeAsString(), "array/unknown (empty array)");
    EXPECT_TRUE(empty.isEmptyArray());

    Variant nullChild;
    nullChild.addToArray(nullptr);
    EXPECT_TRUE(nullChild.isEmptyArray());
    EXPECT_EQ(nullChild.getTypeAsString(), "array/NULL");

    std::unique_ptr<Variant> full(array({u32(1)}));
    EXPECT_FALSE(full->isEmptyArray());
}

// An entry with a key but no value still has its kind; only containsDictionary() and the null from
// getDictionary() reveal the gap.
TEST(VariantTest, DictionaryEntryWithoutValue) {
    Variant node;
    node.setStringKeyedDictionary("id", nullptr);
    EXPECT_TRUE(node.isStringKeyedDictionary());
    EXPECT_FALSE(node.containsDictionary());
    EXPECT_EQ(node.getDictionary(), nullptr);
    EXPECT_EQ(node.getString(), "id");
    EXPECT_EQ(node.getTypeAsString(), "string keyed dictionary[id]/NULL");
    Variant emptyVariant;
    emptyVariant.setVariant(nullptr);
    EXPECT_EQ(emptyVariant.getTypeAsString(), "variant/NULL");
}

// D-Bus strings cannot contain a zero byte. The 7 bytes given here are cut to "abc", and the 4
// byte key to "k".
TEST(VariantTest, TextsEndAtTheFirstNul) {
    Variant node;
    node.setString(std::string("abc\0def", 7));
    EXPECT_EQ(node.getString(), "abc");
    node.setStringKeyedDictionary(std::string("k\0ey", 4), nullptr);
    EXPECT_EQ(node.getString(), "k");
}

TEST(VariantTest, ANodeNeverOwnsItself) {
    Variant node;
    node.addToArray(&node);  // refused: would free itself
    node.setVariant(&node);
    // The refused calls leave no trace: the node does not even become an empty array or an empty
    // variant.
    EXPECT_FALSE(node.isSet());
}

TEST(VariantTest, DeletingASettingsTreeFreesEverything) {
    // a{sa{sv}} with byte and string arrays; ASan reports any leak.
    Variant* tree = array({
        entry("connection", array({entry("id", var(str("Office"))), entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array({entry("ssid", var(bytes("Net"))),
                                         entry("seen-bssids", var(strings({"a", "b"})))})),
    });
    // Only the first child is followed at each level, so the wireless group does not show up in
    // the name.
    EXPECT_EQ(tree->getTypeAsString(),
              "array/string keyed dictionary[connection]/array/string keyed dictionary[id]/variant/string");
    delete tree;
}
