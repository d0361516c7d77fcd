// The call builder against a peer on a private session bus.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dbus/dbushelper.h"
#include "dbus/variant.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/testpeer.h"
#include "util/stoprequest.h"

using nrv::DBusHelper;
using nrv::Variant;
using namespace nrvtest;

namespace {

// Sends real calls from a DBusHelper to a TestPeer over the session bus. A test first builds a
// request with call(), adds arguments if it needs them, and then sends it with one of the
// sendMessage functions; the helper holds the request in between. The outcome is judged from four
// sides: the returned value, the time taken, how often the peer saw the method, and the log. Peer
// and helper are new for each test, so the peer's counts start afresh.
class HelperSessionTest : public ::testing::Test {
protected:
    // The peer has to own its name before a call can reach it. A failed ASSERT in SetUp() keeps
    // the test body from running, so a missing bus shows up as this one message.
    void SetUp() override {
        ASSERT_TRUE(peer.ok()) << "the test peer could not take its name on the session bus";
        ASSERT_TRUE(helper.connect(true));
    }
    bool call(const char* interface, const char* method) {
        return helper.createNewMessage(TestPeer::kName, TestPeer::kPath, interface, method);
    }
    // The steady clock is not moved by changes of the system time. Results are cut to whole
    // milliseconds, and the lower limits in the tests sit a little under the time-outs.
    long long timed(const std::function<void()>& body) {
        auto start = std::chrono::steady_clock::now();
        body();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }

    // Members are built in this order and destroyed in reverse: the log is captured before peer
    // and helper start, and the helper goes away while the peer still exists.
    LogCapture log;
    TestPeer peer;
    DBusHelper helper{nullptr};
};

}  // namespace

TEST_F(HelperSessionTest, ConnectingTwiceToTheSameBusIsRefused) {
    EXPECT_TRUE(helper.connectedToSessionBus());
    EXPECT_FALSE(helper.connectedToSystemBus());
    EXPECT_FALSE(helper.connect(true));
    EXPECT_TRUE(log.contains("Already connected to the session bus.  Won't connect again."));
    log.mark();
    // With no error pending nothing is logged, not even the text passed in.
    helper.logDBusError("nothing pending", true);
    EXPECT_FALSE(log.contains("nothing pending"));
    EXPECT_TRUE(helper.disconnect());
    EXPECT_FALSE(helper.connected());
}

TEST_F(HelperSessionTest, ReadOnlyCallIsSentAgainWithinItsTimeOut) {
    ASSERT_TRUE(call("org.freedesktop.NetworkManager.Settings.Connection", "GetSettings"));
    Variant* out = nullptr;
    // Starts as true so that the false checked below can only come from the call.
    bool result = true;
    long long elapsed = timed([&] { result = helper.sendMessageForResponse(3000, &out, false); });
    EXPECT_FALSE(result);
    EXPECT_EQ(out, nullptr);
    EXPECT_GE(elapsed, 2900);
    // Both sends share the one time-out. If each had the full 3000 ms, the call would take about
    // 6000 ms and break this limit.
    EXPECT_LT(elapsed, 4500);
    EXPECT_EQ(peer.calls("GetSettings"), 2);
    EXPECT_EQ(log.count("Timed out waiting for our response..  Will try one more time..."), 1u);
    EXPECT_TRUE(log.contains("(sendMessageForResponse) Error : 'org.freedesktop.DBus.Error.NoReply'"));
}

TEST_F(HelperSessionTest, ChangingCallIsSentOnceAndWaitsItsWholeTimeOut) {
    struct Case {
        const char* interface;
        const char* method;
    };
    // These calls change something at the receiver. A time-out does not tell whether the work was
    // done, so sending AddConnection again could create a second connection.
    const Case cases[] = {
        {"org.freedesktop.NetworkManager.Settings", "AddConnection"},
        {"org.freedesktop.NetworkManager", "ActivateConnection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        log.mark();
        ASSERT_TRUE(call(c.interface, c.method));
        EXPECT_FALSE(helper.currentCallMayBeResent());
        bool result = true;
        long long elapsed = timed([&] { result = helper.sendMessageForSuccessFailure(2000); });
        EXPECT_FALSE(result);
        // The single send gets the whole 2000 ms; the time is not divided as if a second try were
        // to follow.
        EXPECT_GE(elapsed, 1900);
        EXPECT_LT(elapsed, 3500);
        EXPECT_EQ(peer.calls(c.method), 1);
        EXPECT_FALSE(log.contains("Will try one more time"));
    }
}

// A call that is never answered ends soon after a stop request, with the error of a time-out,
// and is not sent again; one answered at once still gets its answer after the request.
TEST_F(HelperSessionTest, AStopRequestEndsTheWaitForAReply) {
    // The stop request is shared by the whole process, so one left raised earlier would end the
    // wait before the test has begun.
    nrv::StopRequest::clear();
    ASSERT_TRUE(call("org.freedesktop.DBus.Properties", "GetAll"));
    // This call could be sent again, so the single call counted below is the effect of the stop
    // request and not of the method.
    ASSERT_TRUE(helper.currentCallMayBeResent());
    // Raises the request after 200 ms, while this thread is blocked waiting for the reply.
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        nrv::StopRequest::raise();
    });
    Variant* out = nullptr;
    bool result = true;
    long long elapsed = timed([&] { result = helper.sendMessageForResponse(30000, &out, false); });
    // Joined before anything can leave the test, because destroying a thread that is still
    // joinable ends the program.
    closer.join();
    EXPECT_FALSE(result);
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(peer.calls("GetAll"), 1);
    EXPECT_FALSE(log.contains("Will try one more time"));
    EXPECT_TRUE(log.contains("(sendMessageForResponse) Error : 'org.freedesktop.DBus.Error.NoReply'"));

    // The request is still raised here on purpose: it must shorten waiting, not block calls whose
    // answer arrives at once.
    ASSERT_TRUE(call(TestPeer::kInterface, "Count"));
    uint32_t count = 0;
    EXPECT_TRUE(helper.sendMessageForUInt32Result(4000, count));
    EXPECT_EQ(count, 42u);
    // Lowered again so that later tests in this process can wait normally.
    nrv::StopRequest::clear();
}

TEST_F(HelperSessionTest, ErrorReplyIsReportedWithoutRetry) {
    ASSERT_TRUE(call("org.freedesktop.DBus.Properties", "Get"));
    // Being resendable is the precondition that gives the count of 1 below its meaning: an error
    // reply is an answer, so there is nothing to try again.
    ASSERT_TRUE(helper.currentCallMayBeResent());
    ASSERT_TRUE(helper.addStringArg("org.vantrel.TestPeer"));
    ASSERT_TRUE(helper.addStringArg("Anything"));
    Variant* out = nullptr;
    long long elapsed = timed([&] { EXPECT_FALSE(helper.sendMessageForResponse(4000, &out, false)); });
    EXPECT_LT(elapsed, 1500);
    EXPECT_EQ(peer.calls("Get"), 1);
    EXPECT_TRUE(log.contains("(sendMessageForResponse) Error : 'org.vantrel.Error.Failed' is : The test peer refused."));

    // The same error text was logged by the first half, so the check for silence needs a new mark.
    log.mark();
    ASSERT_TRUE(call(TestPeer::kInterface, "Fail"));
    EXPECT_FALSE(helper.sendMessageForResponse(4000, &out, true));
    EXPECT_FALSE(log.contains("org.vantrel.Error.Failed"));  // quiet
}

TEST_F(HelperSessionTest, TypedReadersTakeTheReplyApart) {
    // A non-null value that is never dereferenced. It shows that an empty reply really sets the
    // output to null.
    Variant* out = reinterpret_cast<Variant*>(1);
    ASSERT_TRUE(call(TestPeer::kInterface, "Nothing"));
    EXPECT_TRUE(helper.sendMessageForResponse(2000, &out, false));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(log.contains("Result message appears to be an ACK, returning a NULL variant."));

    std::string text;
    // The peer's answer is an object path, and the string reader accepts it as text.
    ASSERT_TRUE(call(TestPeer::kInterface, "Path"));
    EXPECT_TRUE(helper.sendMessageForStringResult(2000, text));
    EXPECT_EQ(text, "/org/vantrel/TestPeer/Thing/1");

    // The old element must be gone afterwards: the reader replaces the list and does not append to
    // it.
    std::vector<std::string> list = {"left over"};
    ASSERT_TRUE(call(TestPeer::kInterface, "Strings"));
    EXPECT_TRUE(helper.sendMessageForStringArrayResult(2000, list));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));

    // An empty array is a success. The list still holds "a" and "b" at this point and has to be
    // emptied.
    ASSERT_TRUE(call(TestPeer::kInterface, "EmptyList"));
    EXPECT_TRUE(helper.sendMessageForStringArrayResult(2000, list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(log.contains("The returned value was an empty array."));

    bool flag = false;
    ASSERT_TRUE(call(TestPeer::kInterface, "Bool"));
    EXPECT_TRUE(helper.sendMessageForBoolResult(2000, flag));
    EXPECT_TRUE(flag);

    uint32_t number = 0;
    ASSERT_TRUE(call(TestPeer::kInterface, "Count"));
    EXPECT_TRUE(helper.sendMessageForUInt32Result(2000, number));
    EXPECT_EQ(number, 42u);

    // A reply of another kind leaves the output alone.
    log.mark();
    flag = false;
    ASSERT_TRUE(call(TestPeer::kInterface, "Path"));
    EXPECT_FALSE(helper.sendMessageForBoolResult(2000, flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(log.contains("The D-Bus data that was returned wasn't a boolean when a boolean was expected!"));
    // The empty reply that sendMessageForResponse() accepted above is a failure for a typed
    // reader, which has no value to hand out.
    ASSERT_TRUE(call(TestPeer::kInterface, "Nothing"));
    EXPECT_FALSE(helper.sendMessageForStringResult(2000, text));
    EXPECT_TRUE(log.contains("No data was returned from our D-Bus call!?"));
}

TEST_F(HelperSessionTest, EveryArgumentKindReachesThePeerIntact) {
    // The values are picked to show damage on the way. The SSID has a zero byte, kept by giving
    // the length 5; 1ull << 33 is 8589934592 and does not fit in 32 bits; -7 needs its sign.
    std::unique_ptr<Variant> settings(array({
        entry("connection", array({entry("id", var(str("Office"))), entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array({entry("ssid", var(bytes(std::string("Net\0x", 5)))),
                                         entry("seen-bssids", var(strings({"00:11:22:33:44:55"})))})),
        entry("ipv4", array({entry("route-metric", var(u64(1ull << 33))), entry("dad-timeout", var(i32(-7)))})),
    }));
    std::unique_ptr<Variant> pair(structure({str("key"), u32(5)}));
    ASSERT_TRUE(call(TestPeer::kInterface, "Echo"));
    // Above 2147483647, the largest signed 32-bit value, so a mix-up of signed and unsigned would
    // show.
    uint32_t unsignedValue = 4000000000u;
    int32_t signedValue = -12;
    ASSERT_TRUE(helper.addStringArg("plain ü"));
    ASSERT_TRUE(helper.addObjectArg("/org/vantrel/Object"));
    ASSERT_TRUE(helper.addUint32Arg(&unsignedValue));
    ASSERT_TRUE(helper.addInt32Arg(&signedValue));
    ASSERT_TRUE(helper.addBoolArg(true));
    ASSERT_TRUE(helper.addVariantBoolArg(false));
    ASSERT_TRUE(helper.variantParameter(settings.get()));
    ASSERT_TRUE(helper.variantParameter(pair.get()));
    // Read from the left: string, object path, uint32, int32, boolean, variant, the settings
    // dictionary and the struct. These are eight arguments, matching the eight elements expected
    // in the echo.
    EXPECT_STREQ(dbus_message_get_signature(helper.getRequest()), "souibva{sa{sv}}(su)");
    Variant* raw = nullptr;
    ASSERT_TRUE(helper.sendMessageForResponse(5000, &raw, false));
    std::unique_ptr<Variant> back(raw);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->getArrayLength(), 8u);
    EXPECT_EQ(back->getFromArrayIndex(0)->getString(), "plain ü");
    EXPECT_EQ(back->getFromArrayIndex(1)->getString(), "/org/vantrel/Object");
    EXPECT_EQ(back->getFromArrayIndex(2)->getUInt32(), 4000000000u);
    EXPECT_EQ(back->getFromArrayIndex(3)->getInt32(), -12);
    EXPECT_TRUE(back->getFromArrayIndex(4)->getBool());
    ASSERT_TRUE(back->getFromArrayIndex(5)->isVariant());
    EXPECT_FALSE(back->getFromArrayIndex(5)->getVariant()->getBool());
    EXPECT_TRUE(sameTree(settings.get(), back->getFromArrayIndex(6)));
    // The struct comes back as an array, hence the last argument. The settings above contain no
    // struct and are compared strictly.
    EXPECT_TRUE(sameTree(pair.get(), back->getFromArrayIndex(7), true));
}

TEST_F(HelperSessionTest, MalformedNamesAndTextsAreRefusedWithoutAbort) {
    struct Case {
        const char* destination;
        const char* path;
        const char* interface;
        const char* method;
        const char* line;
    };
    // Each row breaks one value and keeps the other three valid, so the logged line must name the
    // right one. Among the faults are an empty name element, a trailing slash, an interface
    // without a dot, a hyphen in a method name and an interface of blanks.
    const Case cases[] = {
        {"org..vantrel", TestPeer::kPath, TestPeer::kInterface, "Echo",
         "Invalid destination provided while creating a new D-Bus message!"},
        {TestPeer::kName, "no/leading/slash", TestPeer::kInterface, "Echo",
         "Invalid object path while creating a new D-Bus message!"},
        {TestPeer::kName, "/trailing/", TestPeer::kInterface, "Echo",
         "Invalid object path while creating a new D-Bus message!"},
        {TestPeer::kName, TestPeer::kPath, "nodots", "Echo",
         "Invalid interface value while creating a new D-Bus message!"},
        {TestPeer::kName, TestPeer::kPath, TestPeer::kInterface, "bad-member",
         "Invalid method name while creating a new D-Bus message!"},
        {TestPeer::kName, TestPeer::kPath, " \t", "Echo", "Invalid interface value while creating a new D-Bus message!"},
        {TestPeer::kName, TestPeer::kPath, TestPeer::kInterface, "Caf\xc3\xa9",
         "Invalid method name while creating a new D-Bus message!"},
    };
    ASSERT_TRUE(call(TestPeer::kInterface, "Echo"));
    DBusMessage* kept = helper.getRequest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.mark();
        EXPECT_FALSE(helper.createNewMessage(c.destination, c.path, c.interface, c.method));
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(helper.getRequest(), kept);  // the previous call stays
    }
    EXPECT_FALSE(helper.addStringArg("bad \xff utf-8"));
    EXPECT_FALSE(helper.addObjectArg("not a path"));
    EXPECT_FALSE(helper.targetNameExists("org..bad"));
    EXPECT_FALSE(helper.startService("-bad", false));
    // 0xC3 starts a two-byte UTF-8 sequence that never continues. The bad text sits inside nested
    // containers, so the refusal comes when part of the call is already written.
    std::unique_ptr<Variant> badTree(array({entry("psk", var(str("secret\xc3")))}));
    log.mark();
    EXPECT_FALSE(helper.variantParameter(badTree.get()));
    // The refused text is a key, so it must not turn up in the log even when it is the cause of
    // the failure.
    EXPECT_FALSE(log.contains("secret"));
    // A half-written call is dropped, so it cannot be sent by mistake.
    EXPECT_EQ(helper.getRequest(), nullptr);
    EXPECT_FALSE(helper.sendMessage());
}

TEST_F(HelperSessionTest, OwnerCheckAndManyCallsOnOneHelper) {
    EXPECT_TRUE(helper.targetNameExists(TestPeer::kName));
    // A well-formed name that nobody owns gives the same false as a blank one, but just the blank
    // one is logged as missing.
    EXPECT_FALSE(helper.targetNameExists("org.vantrel.Nobody"));
    EXPECT_FALSE(helper.targetNameExists("  "));
    EXPECT_TRUE(log.contains("No target name to check for on D-Bus!"));
    for (int i = 0; i < 50; ++i) {
        uint32_t number = 0;
        ASSERT_TRUE(call(TestPeer::kInterface, "Count"));
        ASSERT_TRUE(helper.sendMessageForUInt32Result(2000, number));
    }
    // Exactly 50 also means that no call was sent twice while the helper replaced its request
    // again and again on one connection.
    EXPECT_EQ(peer.calls("Count"), 50);
}
