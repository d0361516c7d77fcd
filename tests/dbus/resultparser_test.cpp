// What each received D-Bus type becomes, from messages built with libdbus.
#include <gtest/gtest.h>

#include <dbus/dbus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dbus/dbushelperbase.h"
#include "dbus/dbusresultparser.h"
#include "dbus/variant.h"
#include "tests/dbus/dbustestsupport.h"

using nrv::DBusHelperBase;
using nrv::DBusResultParser;
using nrv::Variant;
using namespace nrvtest;

namespace {

// Builds method returns in memory with libdbus, with no bus involved, and checks the Variant tree
// that parseMessageArguments makes of them. In each message test, reply creates the message and
// runs a function that appends the arguments, then parse returns the tree and, if asked, the
// success flag. The top of a tree is an array with one entry per argument. Messages and trees have
// separate owners: MessagePtr drops the libdbus reference, while a unique_ptr deletes the tree.
struct MessageDeleter {
    void operator()(DBusMessage* m) const { if (m != nullptr) dbus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageDeleter>;

// A method return whose body is written by fill.
MessagePtr reply(const std::function<void(DBusMessageIter*)>& fill) {
    // A method return can only be made from a call, so a throwaway one is built; its names need
    // only be well formed.
    DBusMessage* call = dbus_message_new_method_call("org.example.Peer", "/org/example", "org.example.Iface", "M");
    // Sending would normally assign the serial. This call is never sent, and libdbus needs a
    // non-zero serial for the reply to refer to.
    dbus_message_set_serial(call, 7);
    DBusMessage* answer = dbus_message_new_method_return(call);
    // The return has copied what it needs from the call, so the call can go now.
    dbus_message_unref(call);
    DBusMessageIter iter;
    dbus_message_iter_init_append(answer, &iter);
    fill(&iter);
    return MessagePtr(answer);
}

// Starts from a null tree, so a failed parse that writes nothing gives an empty pointer. Callers
// that care about the result pass ok.
std::unique_ptr<Variant> parse(DBusMessage* message, bool* ok = nullptr) {
    Variant* out = nullptr;
    bool result = DBusHelperBase::parseMessageArguments(message, nullptr, &out);
    if (ok != nullptr) *ok = result;
    return std::unique_ptr<Variant>(out);
}

// libdbus wants the address of the value, and for strings that means the address of the char
// pointer, not the characters.
void basic(DBusMessageIter* iter, int type, const void* value) { dbus_message_iter_append_basic(iter, type, value); }

}  // namespace

TEST(ResultParserTest, EmptyObjectPathListIsAnArrayWithoutChildren) {
    MessagePtr m = reply([](DBusMessageIter* it) {
        DBusMessageIter sub;
        // The element type has to be spelled out, because an empty array has no element to show
        // it.
        dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "o", &sub);
        dbus_message_iter_close_container(it, &sub);
    });
    std::unique_ptr<Variant> tree = parse(m.get());
    ASSERT_TRUE(tree);
    // The outer array counts arguments, here one; the empty list is that argument.
    ASSERT_EQ(tree->getArrayLength(), 1u);
    Variant* list = tree->getFromArrayIndex(0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isArray());
    EXPECT_EQ(list->getArrayLength(), 0u);
    // With no child to look at, the tree can't name an element type, even though the message
    // carried "o".
    EXPECT_EQ(list->getTypeAsString(), "array/unknown (empty array)");
}

TEST(ResultParserTest, StateAndReasonPairIsAnArrayOfTwoUInt32) {
    MessagePtr m = reply([](DBusMessageIter* it) {
        DBusMessageIter sub;
        dbus_uint32_t state = 60, reason = 2;
        // Structs and dictionary entries take a null signature, since libdbus derives their type
        // from what is appended.
        dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &sub);
        basic(&sub, DBUS_TYPE_UINT32, &state);
        basic(&sub, DBUS_TYPE_UINT32, &reason);
        dbus_message_iter_close_container(it, &sub);
    });
    std::unique_ptr<Variant> tree = parse(m.get());
    ASSERT_TRUE(tree);
    Variant* pair = tree->getFromArrayIndex(0);
    // A struct has no kind of its own in the tree: it arrives as an array with its fields in
    // order.
    ASSERT_TRUE(pair != nullptr && pair->isArray());
    EXPECT_EQ(pair->getFromArrayIndex(0)->getUInt32(), 60u);
    EXPECT_EQ(pair->getFromArrayIndex(1)->getUInt32(), 2u);
}

TEST(ResultParserTest, DictionaryStringArrayAndObjectPath) {
    MessagePtr m = reply([](DBusMessageIter* it) {
        DBusMessageIter dict, e, v, list;
        const char* key = "Managed";
        // dbus_bool_t is four bytes wide and libdbus reads all four, so a C++ bool would not do
        // here.
        dbus_bool_t yes = TRUE;
        dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{sv}", &dict);
        dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &e);
        basic(&e, DBUS_TYPE_STRING, &key);
        // A variant does need its signature up front, here "b" for the boolean it holds.
        dbus_message_iter_open_container(&e, DBUS_TYPE_VARIANT, "b", &v);
        basic(&v, DBUS_TYPE_BOOLEAN, &yes);
        // Containers are closed from the inside out: the variant, then the entry, then the array.
        dbus_message_iter_close_container(&e, &v);
        dbus_message_iter_close_container(&dict, &e);
        dbus_message_iter_close_container(it, &dict);
        const char* a = "one";
        const char* b = "two";
        dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "s", &list);
        basic(&list, DBUS_TYPE_STRING, &a);
        basic(&list, DBUS_TYPE_STRING, &b);
        dbus_message_iter_close_container(it, &list);
        const char* path = "/org/freedesktop/NetworkManager/Devices/1";
        const char* text = "plain";
        basic(it, DBUS_TYPE_OBJECT_PATH, &path);
        basic(it, DBUS_TYPE_STRING, &text);
    });
    std::unique_ptr<Variant> tree = parse(m.get());
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->getArrayLength(), 4u);
    Variant* managed = lookUp(tree->getFromArrayIndex(0), "Managed");
    // lookUp returns the value still wrapped in its variant, so the boolean is one getVariant
    // further in.
    ASSERT_TRUE(managed != nullptr && managed->isVariant());
    EXPECT_TRUE(managed->getVariant()->isBool());
    EXPECT_TRUE(managed->getVariant()->getBool());
    Variant* list = tree->getFromArrayIndex(1);
    ASSERT_EQ(list->getArrayLength(), 2u);
    EXPECT_EQ(list->getFromArrayIndex(0)->getString(), "one");
    EXPECT_EQ(list->getFromArrayIndex(1)->getString(), "two");
    // An object path becomes an ordinary string; its type does not tell it apart from the text in
    // entry 3.
    EXPECT_TRUE(tree->getFromArrayIndex(2)->isString());
    EXPECT_EQ(tree->getFromArrayIndex(2)->getString(), "/org/freedesktop/NetworkManager/Devices/1");
    EXPECT_TRUE(tree->getFromArrayIndex(3)->isString());
}

TEST(ResultParserTest, RefusedTypesFailTheWholeMessage) {
    // One refused message: a label for failure output, the function that writes it, and the log
    // line the parser must give.
    struct Case {
        const char* name;
        std::function<void(DBusMessageIter*)> fill;
        const char* line;
    };
    const Case cases[] = {
        {"a{us}",
         [](DBusMessageIter* it) {
             // The message itself is valid D-Bus; it is the parser that refuses a key that isn't a
             // string.
             DBusMessageIter d, e;
             dbus_uint32_t k = 1;
             const char* v = "x";
             dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{us}", &d);
             dbus_message_iter_open_container(&d, DBUS_TYPE_DICT_ENTRY, nullptr, &e);
             basic(&e, DBUS_TYPE_UINT32, &k);
             basic(&e, DBUS_TYPE_STRING, &v);
             dbus_message_iter_close_container(&d, &e);
             dbus_message_iter_close_container(it, &d);
         },
         "Unsupported key type of 'uint32'!"},
        {"signature as a whole argument",
         [](DBusMessageIter* it) { const char* g = "a{sv}"; basic(it, DBUS_TYPE_SIGNATURE, &g); },
         "Error parsing a D-Bus result entry!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the line logged for one can't satisfy the check of the
        // next.
        LogCapture log;
        MessagePtr m = reply(c.fill);
        // Starts as true, so that the false below has to come from the parser.
        bool ok = true;
        std::unique_ptr<Variant> tree = parse(m.get(), &ok);
        EXPECT_FALSE(ok);
        // One refused argument must leave no tree at all, not a partial one.
        EXPECT_FALSE(tree);
        EXPECT_TRUE(log.contains(c.line)) << log.dump();
    }
}

TEST(ResultParserTest, EveryNumberTypeIsReadWithItsFullRange) {
    MessagePtr m = reply([](DBusMessageIter* it) {
        // Each variable has exactly the width of its D-Bus type, because libdbus reads that many
        // bytes through the pointer.
        dbus_int16_t n = -32768;
        dbus_uint16_t q = 65535;
        dbus_int64_t x = INT64_MIN;
        dbus_uint64_t t = UINT64_MAX;
        double d = -2.5;
        basic(it, DBUS_TYPE_INT16, &n);
        basic(it, DBUS_TYPE_UINT16, &q);
        basic(it, DBUS_TYPE_INT64, &x);
        basic(it, DBUS_TYPE_UINT64, &t);
        basic(it, DBUS_TYPE_DOUBLE, &d);
    });
    std::unique_ptr<Variant> tree = parse(m.get());
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->getArrayLength(), 5u);
    ASSERT_TRUE(tree->getFromArrayIndex(0)->isInt16());
    EXPECT_EQ(tree->getFromArrayIndex(0)->getInt16(), -32768);
    ASSERT_TRUE(tree->getFromArrayIndex(1)->isUInt16());
    // Extreme values show up a wrong width or sign: 65535 read as a signed 16-bit number would be
    // -1.
    EXPECT_EQ(tree->getFromArrayIndex(1)->getUInt16(), 65535);
    ASSERT_TRUE(tree->getFromArrayIndex(2)->isInt64());
    EXPECT_EQ(tree->getFromArrayIndex(2)->getInt64(), INT64_MIN);
    ASSERT_TRUE(tree->getFromArrayIndex(3)->isUInt64());
    EXPECT_EQ(tree->getFromArrayIndex(3)->getUInt64(), UINT64_MAX);
    ASSERT_TRUE(tree->getFromArrayIndex(4)->isDouble());
    // -2.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(tree->getFromArrayIndex(4)->getDouble(), -2.5);
    EXPECT_EQ(tree->getFromArrayIndex(4)->getTypeAsString(), "double");
}

TEST(ResultParserTest, WhatTheTreeCannotHoldIsSkippedInsideItsContainer) {
    // a{sv} with a file descriptor value between two ordinary entries, and an
    // array holding a signature: the rest of the reply is read.
    LogCapture log;
    MessagePtr m = reply([](DBusMessageIter* it) {
        DBusMessageIter d, e, v, a;
        // The unsupported value sits in the middle, so that "after" shows whether reading goes on
        // past it.
        const char* keys[] = {"before", "fd", "after"};
        dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{sv}", &d);
        for (const char* key : keys) {
            dbus_message_iter_open_container(&d, DBUS_TYPE_DICT_ENTRY, nullptr, &e);
            basic(&e, DBUS_TYPE_STRING, &key);
            if (std::string(key) == "fd") {
                dbus_message_iter_open_container(&e, DBUS_TYPE_VARIANT, "h", &v);
                // libdbus stores a duplicate of the descriptor in the message, so standard input
                // itself stays open and in place.
                int fd = 0;
                basic(&v, DBUS_TYPE_UNIX_FD, &fd);
            } else {
                dbus_message_iter_open_container(&e, DBUS_TYPE_VARIANT, "x", &v);
                dbus_int64_t metric = 100;
                basic(&v, DBUS_TYPE_INT64, &metric);
            }
            dbus_message_iter_close_container(&e, &v);
            dbus_message_iter_close_container(&d, &e);
        }
        dbus_message_iter_close_container(it, &d);
        dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "g", &a);
        const char* g = "s";
        basic(&a, DBUS_TYPE_SIGNATURE, &g);
        dbus_message_iter_close_container(it, &a);
    });
    bool ok = false;
    std::unique_ptr<Variant> tree = parse(m.get(), &ok);
    // Here the signature sits inside an array and the parse succeeds; as a whole argument, in the
    // test of refused types, it fails the message.
    ASSERT_TRUE(ok) << log.dump();
    Variant* dictionary = tree->getFromArrayIndex(0);
    // The entry with the descriptor keeps its place, so the count stays 3 and later entries don't
    // move.
    ASSERT_EQ(dictionary->getArrayLength(), 3u);
    EXPECT_EQ(dictionary->getFromArrayIndex(0)->getDictionary()->getVariant()->getInt64(), 100);
    // The key is kept but its variant is empty, so code reading such an entry must check
    // getVariant for null.
    EXPECT_EQ(dictionary->getFromArrayIndex(1)->getDictionary()->getVariant(), nullptr);
    // On a dictionary entry getString gives the key, while getDictionary gives the value.
    EXPECT_EQ(dictionary->getFromArrayIndex(2)->getString(), "after");
    Variant* signatures = tree->getFromArrayIndex(1);
    ASSERT_EQ(signatures->getArrayLength(), 1u);
    // A skipped array element also leaves a null in its slot: the length says 1, yet the entry
    // can't be dereferenced.
    EXPECT_EQ(signatures->getFromArrayIndex(0), nullptr);
    EXPECT_TRUE(log.contains("Got a unix FD type result. (Not handled.)"));
    EXPECT_TRUE(log.contains("Got a signature type result. (Not handled.)"));
}

TEST(ResultParserTest, ParserEdgesAndIndependentTrees) {
    LogCapture log;
    DBusResultParser parser(nullptr);
    EXPECT_EQ(parser.parse(nullptr), nullptr);
    EXPECT_TRUE(log.contains("Unable to parse a NULL message result item!"));
    std::unique_ptr<Variant> key(new Variant());
    key->setUInt32(3);
    std::unique_ptr<Variant> value(new Variant());
    // Refused because the key is a uint32; the call below is refused for having no key. Both
    // objects still belong to their unique_ptrs after a refusal.
    EXPECT_EQ(parser.createDictionaryVariant(key.get(), value.get()), nullptr);
    EXPECT_EQ(parser.createDictionaryVariant(nullptr, value.get()), nullptr);

    MessagePtr m = reply([](DBusMessageIter* it) { const char* s = "same"; basic(it, DBUS_TYPE_STRING, &s); });
    std::unique_ptr<Variant> first = parse(m.get());
    // Parsing doesn't use up the message: a second pass gives an equal tree made of different
    // nodes.
    std::unique_ptr<Variant> second = parse(m.get());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->getFromArrayIndex(0), second->getFromArrayIndex(0));
    m.reset();  // the trees hold their own copies
    // libdbus hands out string pointers into the message's own memory, so this read depends on the
    // parser having copied the text.
    EXPECT_EQ(first->getFromArrayIndex(0)->getString(), "same");

    // A reply without arguments counts as a failure, not as an empty array, so callers that expect
    // no data can't use this path to test for success.
    MessagePtr none = reply([](DBusMessageIter*) {});
    bool ok = true;
    parse(none.get(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains("Unable to initialize the iterator needed to parse the D-Bus result data!"));
}
