// The tree writer and the reply parser against each other, through real
// marshalled messages but without a bus.
#include <gtest/gtest.h>

#include <dbus/dbus.h>

#include <memory>
#include <string>

#include "dbus/dbushelper.h"
#include "dbus/dbusresultparser.h"
#include "dbus/variant.h"
#include "tests/dbus/dbustestsupport.h"

using nrv::DBusHelper;
using nrv::DBusHelperBase;
using nrv::Variant;
using namespace nrvtest;

namespace {

// Drops the one reference the pointer holds; libdbus frees the message with the last one.
struct MessageDeleter {
    void operator()(DBusMessage* m) const { if (m != nullptr) dbus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageDeleter>;

// The message is not sent anywhere, but the names must still be well formed, since libdbus checks
// them when it builds the call.
MessagePtr newCall() {
    return MessagePtr(dbus_message_new_method_call("org.example.Peer", "/org/example", "org.example.Iface", "Method"));
}

// Marshals and demarshals the message: libdbus validates every byte of the
// body on the way back in, as a receiving peer would.
MessagePtr overTheWire(DBusMessage* message) {
    // A serial is normally given on sending. Zero is invalid in D-Bus, and demarshalling would
    // reject the message without this line.
    dbus_message_set_serial(message, 1);
    char* buffer = nullptr;
    int length = 0;
    if (!dbus_message_marshal(message, &buffer, &length)) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* back = dbus_message_demarshal(buffer, length, &error);
    dbus_free(buffer);
    // On failure back is null and the error holds allocated text, so it is released here and the
    // caller just sees an empty pointer.
    if (dbus_error_is_set(&error)) dbus_error_free(&error);
    return MessagePtr(back);
}

// Writes the tree as the only argument; the parsed arguments array or null.
std::unique_ptr<Variant> roundTrip(Variant* tree, std::string* signature = nullptr) {
    // Null stands for three different failures: the writer refused the tree, libdbus rejected the
    // bytes, or the parser failed. The tree stays with the caller, and the result is a new tree
    // that shares no node with it.
    DBusHelper helper(nullptr);
    MessagePtr call = newCall();
    DBusMessageIter iter;
    dbus_message_iter_init_append(call.get(), &iter);
    if (!helper.routeVariantForParameterCreation(&iter, tree)) return nullptr;
    // Taken from the message before marshalling, so it shows what the writer produced and is
    // filled in even when a later step fails.
    if (signature != nullptr) *signature = dbus_message_get_signature(call.get());
    MessagePtr back = overTheWire(call.get());
    if (!back) return nullptr;
    Variant* out = nullptr;
    if (!DBusHelperBase::parseMessageArguments(back.get(), nullptr, &out)) return nullptr;
    return std::unique_ptr<Variant>(out);
}

// Tells only whether the writer accepts the tree; the message is thrown away, and the caller still
// owns the tree.
bool writes(Variant* tree) {
    DBusHelper helper(nullptr);
    MessagePtr call = newCall();
    DBusMessageIter iter;
    dbus_message_iter_init_append(call.get(), &iter);
    return helper.routeVariantForParameterCreation(&iter, tree);
}

// A connection profile of type a{sa{sv}}: named groups, each holding keys with variant values. The
// ssid has an explicit length of 5 so that its zero byte and the 0xff after it are kept; the
// latter is not valid UTF-8, which is why it travels as bytes. The caller owns the result.
Variant* settingsTree() {
    return array({
        entry("connection", array({entry("id", var(str("Office Wi-Fi"))), entry("type", var(str("802-11-wireless"))),
                                   entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array({entry("ssid", var(bytes(std::string("Net\0\xff", 5)))),
                                         entry("mode", var(str("infrastructure")))})),
        entry("802-11-wireless-security", array({entry("key-mgmt", var(str("wpa-psk"))),
                                                  entry("psk", var(str("correct horse battery")))})),
        entry("ipv4", array({entry("method", var(str("auto"))),
                             entry("dns-search", var(strings({"a.example", "b.example"}))),
                             entry("route-metric", var(u64(100))), entry("dad-timeout", var(i32(-1))),
                             entry("addresses", var(array({array({u32(1), u32(2), u32(3)})})))})),
    });
}

}  // namespace

// Compares both the signature and the content, since a value could come back equal after being
// sent under the wrong type.
TEST(TreeWriterTest, EveryKindRoundTrips) {
    struct Case {
        const char* name;
        Variant* tree;
        const char* signature;
    };
    // Numbers sit at the edge of their type: 4294967295 for uint32, 2^64-1 for uint64 and -2^31
    // for int32, written as a subtraction because 2147483648 does not fit an int literal. The byte
    // array has a length of 3 to keep its final zero.
    const Case cases[] = {
        {"string", str("text ä"), "s"},
        {"uint32", u32(4294967295u), "u"},
        {"bool", boolean(true), "b"},
        {"byte", byte(0xfe), "y"},
        {"uint64", u64(18446744073709551615ull), "t"},
        {"int32", i32(-2147483647 - 1), "i"},
        {"variant", var(u32(9)), "v"},
        {"variant of array", var(strings({"x", "y"})), "v"},
        {"byte array", bytes(std::string("\x01\x02\x00", 3)), "ay"},
        {"string array", strings({"a", "", "c"}), "as"},
        {"a{sv}", array({entry("id", var(str("x"))), entry("on", var(boolean(false)))}), "a{sv}"},
        {"a{ss}", array({entry("k", str("v"))}), "a{ss}"},
        {"array of arrays", array({array({u32(1)}), array({u32(2), u32(3)})}), "aau"},
        {"settings", settingsTree(), "a{sa{sv}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> tree(c.tree);
        std::string signature;
        std::unique_ptr<Variant> back = roundTrip(tree.get(), &signature);
        ASSERT_TRUE(back);
        EXPECT_EQ(signature, c.signature);
        // The parser returns the list of arguments, so the tree that was written is element 0 of
        // it, not the result itself.
        ASSERT_EQ(back->getArrayLength(), 1u);
        EXPECT_TRUE(sameTree(tree.get(), back->getFromArrayIndex(0)));
    }
}

// The signature reads as a struct of a string, an array of uint32 and a variant. The struct kind
// is lost in parsing, so the comparison passes true as third argument, which the other tests leave
// out.
TEST(TreeWriterTest, StructsAreSentAsStructsAndComeBackAsArrays) {
    std::unique_ptr<Variant> tree(structure({str("s"), array({u32(1), u32(2)}), var(boolean(true))}));
    DBusHelper helper(nullptr);
    EXPECT_EQ(helper.getDBusSignatureFromVariant(tree.get()), "(sauv)");
    std::string signature;
    std::unique_ptr<Variant> back = roundTrip(tree.get(), &signature);
    ASSERT_TRUE(back);
    EXPECT_EQ(signature, "(sauv)");
    EXPECT_TRUE(back->getFromArrayIndex(0)->isArray());
    EXPECT_TRUE(sameTree(tree.get(), back->getFromArrayIndex(0), true));
}

// Asks for signatures without writing a message, so it also covers trees that the writer refuses.
// An empty result means that no signature exists, and one bad child, such as the null member of a
// struct, empties that of its parent.
TEST(TreeWriterTest, SignaturesFollowTheTree) {
    DBusHelper helper(nullptr);
    struct Case {
        const char* name;
        Variant* tree;
        const char* signature;
    };
    Variant* emptyArray = new Variant();
    emptyArray->setEmptyArray();
    // A variant is "v" whatever it holds, even null, so its signature does not prove that it can
    // be sent. The lone "a" of an empty array lacks an element type and is no complete D-Bus
    // signature.
    const Case cases[] = {
        {"a{sv}", array({entry("id", var(str("x")))}), "a{sv}"},
        {"a{sa{sv}}", settingsTree(), "a{sa{sv}}"},
        {"ay", bytes("ab"), "ay"},
        {"(su)", structure({str("a"), u32(1)}), "(su)"},
        {"variant does not look inside", var(nullptr), "v"},
        {"empty array is a lone a", emptyArray, "a"},
        {"unset", new Variant(), ""},
        {"int64 cannot be sent", i64(1), ""},
        {"entry without value", entry("k", nullptr), ""},
        {"struct with null member", structure({str("a"), nullptr}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> tree(c.tree);
        EXPECT_EQ(helper.getDBusSignatureFromVariant(tree.get()), c.signature);
    }
    EXPECT_EQ(helper.getDBusSignatureFromVariant(nullptr), "");
}

TEST(TreeWriterTest, TreesLibdbusWouldAbortOnAreRefused) {
    // libdbus ends the process on a malformed container or invalid UTF-8;
    // each of these must come back as a plain failure instead.
    Variant* emptyArray = new Variant();
    emptyArray->setEmptyArray();
    Variant* emptyInner = new Variant();
    emptyInner->setEmptyArray();
    Variant* deep = u32(1);
    // Wraps the number in 70 variants, beyond the 64 levels of containers that D-Bus allows in a
    // message.
    for (int i = 0; i < 70; ++i) deep = var(deep);
    struct Case {
        const char* name;
        Variant* tree;
    };
    // D-Bus array elements share one type, and dictionary entries may stand only directly inside
    // an array. The bad texts differ: 0xff cannot occur in UTF-8 at all, while "ok\xc3" ends in a
    // lead byte whose continuation is missing. Some faults sit behind a good first child, so
    // checking that one alone would not catch them.
    const Case cases[] = {
        {"empty array", emptyArray},
        {"empty array inside a variant", var(emptyInner)},
        {"unset", new Variant()},
        {"int64", i64(5)},
        {"entry outside an array", entry("k", var(u32(1)))},
        {"entry inside a struct", structure({entry("k", var(u32(1)))})},
        {"entry inside a variant", var(entry("k", var(u32(1))))},
        {"entry without value in array", array({entry("k", nullptr)})},
        {"struct without members", new Variant()},
        {"mixed array", array({u32(1), str("two")})},
        {"null child later in array", array({u32(1), nullptr})},
        {"null first child", array({nullptr, u32(1)})},
        {"invalid UTF-8 string", str("\xff\xfe")},
        {"invalid UTF-8 in a{sv} value", array({entry("psk", var(str("ok\xc3")))})},
        {"invalid UTF-8 key", array({entry("k\xff", var(u32(1)))})},
        {"variants nested too deeply", deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> tree(c.tree);
        // A tree that slips through may end the whole test process inside libdbus instead of
        // failing this line.
        EXPECT_FALSE(writes(tree.get()));
    }
}

// The message texts are matched literally, so rewording one in the writer means changing it here
// as well.
TEST(TreeWriterTest, RefusalsLogThePartsLines) {
    LogCapture log;
    Variant emptyArray;
    emptyArray.setEmptyArray();
    EXPECT_FALSE(writes(&emptyArray));
    // One refused write logs two lines: an empty array has no first child to take a type from, and
    // the array's own signature then fails for that reason.
    EXPECT_TRUE(log.contains("Unable to determine the signature for a variant value.  The variant data provided was NULL!"));
    EXPECT_TRUE(log.contains(
        "Unable to determine the D-Bus signature for the array that we were attempting to add to a D-Bus message!"));

    log.mark();
    std::unique_ptr<Variant> wide(i64(3));
    EXPECT_FALSE(writes(wide.get()));
    EXPECT_TRUE(log.contains("Unknown variant type data while trying to add the variant data to a D-Bus message!"));

    log.mark();
    std::unique_ptr<Variant> noValue(array({entry("k", nullptr)}));
    EXPECT_FALSE(writes(noValue.get()));
    EXPECT_TRUE(log.contains("Got an empty return value when trying to get the D-Bus signature for the variant "
                             "portion of a dictionary entry!"));
}

// Paths name each container and dictionary key on the way down, so keys such as psk may appear in
// the log, but the texts stored under them must not.
TEST(TreeWriterTest, LogShowsPathAndKindButNeverAValue) {
    LogCapture log;
    std::unique_ptr<Variant> tree(settingsTree());
    std::unique_ptr<Variant> back = roundTrip(tree.get());
    ASSERT_TRUE(back);
    // The capital P tells this line from the "Parsed path" one below, so each of the two checks
    // needs a line of its own.
    EXPECT_TRUE(log.contains("Path : /{array}/Dictionary : connection/{array}/Dictionary : id/{variant}/String"))
        << log.dump();
    EXPECT_TRUE(log.contains("Parsed path : /{array}/Dictionary : connection/{array}/Dictionary : id/{variant}/String"));
    EXPECT_TRUE(log.contains("Dictionary : psk/{variant}/String"));
    // The password and the profile name went through both writer and parser in this run, so a
    // value logged by either side would show here.
    EXPECT_FALSE(log.contains("correct horse battery"));
    EXPECT_FALSE(log.contains("Office Wi-Fi"));
}

// Both writes use one iterator. The first must close every container it opened, or the second
// value would not land at the top level as the "u" after "a{sv}".
TEST(TreeWriterTest, ASecondTreeIsASecondArgument) {
    DBusHelper helper(nullptr);
    MessagePtr call = newCall();
    DBusMessageIter iter;
    dbus_message_iter_init_append(call.get(), &iter);
    std::unique_ptr<Variant> first(array({entry("id", var(str("x")))}));
    std::unique_ptr<Variant> second(u32(4));
    ASSERT_TRUE(helper.routeVariantForParameterCreation(&iter, first.get()));
    ASSERT_TRUE(helper.routeVariantForParameterCreation(&iter, second.get()));
    EXPECT_STREQ(dbus_message_get_signature(call.get()), "a{sv}u");
}

// No call has been started on this helper, so even a valid tree has nowhere to go. The tree is
// still freed here, so a failed variantParameter must leave it to its caller.
TEST(TreeWriterTest, VariantParameterWithoutACallFails) {
    LogCapture log;
    DBusHelper helper(nullptr);
    std::unique_ptr<Variant> tree(u32(1));
    EXPECT_FALSE(helper.variantParameter(tree.get()));
    EXPECT_FALSE(helper.variantParameter(nullptr));
    EXPECT_TRUE(log.contains("The variant data provided to add to D-Bus was NULL!"));
}
