// Typed readers and builders shared by every setting group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbus/variant.h"
#include "nmconfig/networkmanagerconfigurationsettingsbase.h"
#include "tests/dbus/dbustestsupport.h"

using nrv::NetworkManagerConfigurationSettingsBase;
using nrv::Variant;
using namespace nrvtest;

namespace {

NetworkManagerConfigurationSettingsBase base(nullptr);

// An array whose one child is missing: the older form of an empty D-Bus array.
Variant* nullChildArray() {
    Variant* v = new Variant();
    v->addToArray(nullptr);
    return v;
}

// The form of an empty D-Bus array that the reply parser gives: no children.
Variant* emptyArray() {
    Variant* v = new Variant();
    v->setEmptyArray();
    return v;
}

}  // namespace

TEST(SettingsBaseTest, ScalarReadersAcceptExactlyTheirKind) {
    using Read = std::function<bool(Variant*)>;
    std::string s;
    bool b = false;
    int i = 0;
    unsigned int u = 0;
    long long ll = 0;
    unsigned long long ull = 0;
    struct Case {
        const char* name;
        Read read;
        Variant* node;  // owned by the case
        bool ok;
        const char* line;
    };
    Case cases[] = {
        {"string", [&](Variant* v) { return base.parseStringVariant(v, s); }, str("x"), true, nullptr},
        {"string null", [&](Variant* v) { return base.parseStringVariant(v, s); }, nullptr, false,
         "The variant provided to read to a string was NULL!"},
        {"int32 given uint32", [&](Variant* v) { return base.parseInt32Variant(v, i); }, u32(7), false,
         "The variant provided didn't contain a int32_t value!  It contained a 'uint32' value!"},
        {"uint32 given int32", [&](Variant* v) { return base.parseUInt32Variant(v, u); }, i32(7), false,
         "The variant provided didn't contain a uint32_t value!  It contained a 'int32' value!"},
        {"bool given its variant", [&](Variant* v) { return base.parseBoolVariant(v, b); }, var(boolean(true)), false,
         "It contains a 'variant/bool' value!"},
        {"int64", [&](Variant* v) { return base.parseInt64Variant(v, ll); }, i64(-5), true, nullptr},
        {"int64 null", [&](Variant* v) { return base.parseInt64Variant(v, ll); }, nullptr, false,
         "No variant was provided when attempting to read a int64_t value!"},
        {"uint64 given string", [&](Variant* v) { return base.parseUInt64Variant(v, ull); }, str("1"), false,
         "The variant provided didn't contain a uint64_t value!  The value it contains is 'string'!"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> owned(c.node);
        LogCapture log;
        EXPECT_EQ(c.read(c.node), c.ok);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.dump();
        }
    }
    EXPECT_EQ(s, "x");
    EXPECT_EQ(ll, -5);
    EXPECT_EQ(i, 0);  // a refused read leaves the value alone
}

TEST(SettingsBaseTest, KeyedGetterChecksTheEntryThenNamesTheKey) {
    LogCapture log;
    std::string out = "kept";
    std::unique_ptr<Variant> plain(str("x"));
    EXPECT_FALSE(base.getStringFromDictionaryVariant("id", plain.get(), out));
    EXPECT_TRUE(log.contains("The dictionary portion of the id setting was NULL!"));
    std::unique_ptr<Variant> unwrapped(entry("id", str("x")));
    EXPECT_FALSE(base.getStringFromDictionaryVariant("id", unwrapped.get(), out));
    EXPECT_TRUE(log.contains("The dictionary provided for the id setting didn't contain a variant!?"));
    std::unique_ptr<Variant> wrongKind(entry("id", var(u32(1))));
    log.mark();
    EXPECT_FALSE(base.getStringFromDictionaryVariant("id", wrongKind.get(), out));
    EXPECT_TRUE(log.contains("didn't contain a string!  It contained a 'uint32'!"));
    EXPECT_TRUE(log.contains("Unable to parse the 'id' value from the configuration!"));
    EXPECT_EQ(out, "kept");
    std::unique_ptr<Variant> good(entry("id", var(str("Home"))));
    EXPECT_TRUE(base.getStringFromDictionaryVariant("id", good.get(), out));
    EXPECT_EQ(out, "Home");
}

TEST(SettingsBaseTest, StringListReaderHandlesBothEmptyFormsAndGaps) {
    struct Case {
        const char* name;
        Variant* node;
        bool ok;
        std::vector<std::string> want;
        const char* line;
    };
    Variant* nullThenString = nullChildArray();
    nullThenString->addToArray(str("later"));
    Variant* stringThenNull = array({str("a")});
    stringThenNull->addToArray(nullptr);
    Case cases[] = {
        {"no children", emptyArray(), true, {}, nullptr},
        {"one null child", nullChildArray(), true, {}, nullptr},
        {"null first child, then a string", nullThenString, true, {}, nullptr},
        {"string then null", stringThenNull, false, {"a"}, "Index 1 contained a NULL value instead of a string!"},
        {"other kinds become empty texts", array({str("a"), i32(3)}), true, {"a", ""}, nullptr},
        {"not an array", str("a"), false, {"old"}, "(It was a 'string'.)"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> owned(c.node);
        LogCapture log;
        std::vector<std::string> out = {"old"};
        EXPECT_EQ(base.parseStringArrayVariant(c.node, out), c.ok);
        EXPECT_EQ(out, c.want);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.dump();
        }
    }
}

TEST(SettingsBaseTest, ByteReadersKeepEveryByteOrStopAtTheFirstNul) {
    LogCapture log;
    std::unique_ptr<Variant> aNulB(bytes(std::string("a\0b", 3)));
    std::string text;
    EXPECT_TRUE(base.parseByteArrayVariantToString(aNulB.get(), text));
    EXPECT_EQ(text, "a");
    std::unique_ptr<Variant> e(entry("ssid", var(bytes(std::string("a\0b", 3)))));
    EXPECT_TRUE(base.getStringFromByteArrayDictionaryVariant("ssid", e.get(), text));
    EXPECT_EQ(text, std::string("a\0b", 3));

    NetworkManagerConfigurationSettingsBase::_binaryBlob blob;
    std::unique_ptr<Variant> three(bytes(std::string("\x01\0\x03", 3)));
    ASSERT_TRUE(base.parseBinaryBlobVariant(three.get(), blob));
    EXPECT_EQ(blob.length, 3u);
    EXPECT_EQ(blob.data[2], 3);
    EXPECT_TRUE(log.contains("The blob is 3 byte(s) long.."));
    std::unique_ptr<Variant> withString(array({byte(1), str("x")}));
    EXPECT_FALSE(base.parseBinaryBlobVariant(withString.get(), blob));
    EXPECT_EQ(blob.data, nullptr);
    EXPECT_TRUE(log.contains("Element 1 isn't a byte like we expected it to be!"));

    char* data = nullptr;
    unsigned int length = 0;
    std::unique_ptr<Variant> oneNull(nullChildArray());
    EXPECT_FALSE(base.parseByteArrayVariant(oneNull.get(), &data, length));
    EXPECT_EQ(data, nullptr);
    EXPECT_TRUE(log.contains("Element 0 in our byte array was a NULL value!"));
}

TEST(SettingsBaseTest, MacReaderWantsSixBytes) {
    struct Case {
        const char* name;
        Variant* node;
        bool ok;
        const char* line;
        int bytesWritten;
    };
    Case cases[] = {
        {"six bytes", array({byte(0x00), byte(0x1a), byte(0x2b), byte(0x3c), byte(0x4d), byte(0x5e)}), true, nullptr, 6},
        {"empty (one null child)", nullChildArray(), false,
         "The variant provided didn't contain the structure needed to represent a MAC address!", 0},
        {"five bytes", bytes("\x01\x02\x03\x04\x05"), false, "structure needed to represent a MAC address", 0},
        {"fourth is a string", array({byte(1), byte(2), byte(3), str("x"), byte(5), byte(6)}), false,
         "Element 3 in the MAC address isn't a byte!", 3},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> owned(c.node);
        LogCapture log;
        unsigned char out[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(base.parseMacAddressVariant(c.node, out), c.ok);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.dump();
        }
        for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i] != 0xEE, i < c.bytesWritten) << i;
    }
}

TEST(SettingsBaseTest, BuildersMakeKeyVariantValueAndRefuseBlankKeys) {
    LogCapture log;
    std::unique_ptr<Variant> built(base.buildStringKeyedStringArrayValue("eap", {"peap", "tls"}));
    std::unique_ptr<Variant> want(entry("eap", var(strings({"peap", "tls"}))));
    EXPECT_TRUE(sameTree(built.get(), want.get()));
    std::unique_ptr<Variant> emptyList(base.buildStringKeyedStringArrayValue("eap", {}));
    ASSERT_NE(emptyList, nullptr);
    Variant* value = emptyList->getDictionary()->getVariant();
    EXPECT_TRUE(value->isArray());
    EXPECT_EQ(value->getArrayLength(), 0u);
    std::unique_ptr<Variant> ay(base.buildStringKeyedByteArrayValue("ssid", "a\0b", 3));
    std::unique_ptr<Variant> wantBytes(entry("ssid", var(bytes(std::string("a\0b", 3)))));
    EXPECT_TRUE(sameTree(ay.get(), wantBytes.get()));
    std::unique_ptr<Variant> priority(base.buildStringKeyedInt32Value("autoconnect-priority", -5));
    EXPECT_EQ(priority->getDictionary()->getVariant()->getInt32(), -5);

    for (const char* key : {"", " ", "\t\r\n"}) {
        log.mark();
        EXPECT_EQ(base.buildStringKeyedStringValue(key, "v"), nullptr);
        EXPECT_EQ(base.buildStringKeyedBooleanValue(key, true), nullptr);
        EXPECT_EQ(base.buildStringKeyedUInt32Value(key, 1), nullptr);
        EXPECT_EQ(log.count("No key name was provided while trying to create a string keyed dictionary entry!"), 3u);
    }
}
