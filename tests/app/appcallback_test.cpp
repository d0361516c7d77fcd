// The callback relay: which reports become which signals, the success text,
// the names of status ids and the split of step results.
#include <QSignalSpy>
#include <QtTest>

#include "app/appcallback.h"
#include "app/libnrvworkerinterface.h"
#include "app/stepresult.h"

// Calls the callback object directly, as a source of reports would, and watches its signals
// through spies. The success text is the exception: it lands in the LibNrvWorkerInterface
// singleton, which outlives a single test, so the test that reads it clears it first. Two tests
// are driven by tables, where Qt Test runs the slot once for each row that its _data partner adds.
// Each test that needs a callback makes its own, so no signal carries over.
class AppCallbackTest : public QObject {
    Q_OBJECT
private slots:
    void stepResultSplit_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("error");
        // The rows sit on the edges of the ranges: 99 is an error and 100 isn't, 4159 (0x103F)
        // isn't and 4160 (0x1040) is, the value from which setting errors start. The negative
        // value must not count as an error either.
        const std::pair<int, bool> cases[] = {{0, false},    {100, false},  {4096, false}, {4159, false},
                                              {-1, false},   {901, false},  {1, true},     {99, true},
                                              {4160, true},  {4161, true},  {4193, true},  {16, true}};
        for (const auto& c : cases) {
            QTest::newRow(qPrintable(QString::number(c.first))) << c.first << c.second;
        }
    }

    void stepResultSplit()
    {
        QFETCH(int, result);
        QFETCH(bool, error);
        QCOMPARE(nrv::isStepError(result), error);
    }

    // The success text is stored for the success screen and is no event of its own.
    void successTextIsStoredNotSignalled()
    {
        nrv::AppCallback callback;
        // A spy records only what is emitted after it was made, so both come before the first
        // report.
        QSignalSpy shortSpy(&callback, &nrv::AppCallback::signalStatusUpdateShort);
        QSignalSpy longSpy(&callback, &nrv::AppCallback::signalStatusUpdateLong);
        LibNrvWorkerInterface::getInstance()->clearSuccessText();

        // The two escaped bytes are one character in UTF-8; decoding them as Latin-1 would give
        // two and fail the comparison below.
        callback.statusUpdate(1203, std::string("Connected to Staff \xc3\xa9"));
        QCOMPARE(shortSpy.count(), 0);
        QCOMPARE(longSpy.count(), 0);
        QCOMPARE(LibNrvWorkerInterface::getInstance()->getSuccessText(), QString::fromUtf8("Connected to Staff \xc3\xa9"));

        // Another status with a text does raise the long signal, which shows that the spy works,
        // and it must leave the stored success text alone.
        callback.statusUpdate(1200, std::string("migrating"));
        QCOMPARE(longSpy.count(), 1);
        QCOMPARE(longSpy.at(0).at(0).toInt(), 1200);
        QCOMPARE(longSpy.at(0).at(1).toString(), QStringLiteral("migrating"));
        QCOMPARE(LibNrvWorkerInterface::getInstance()->getSuccessText(), QString::fromUtf8("Connected to Staff \xc3\xa9"));
    }

    void reportsBecomeSignals()
    {
        nrv::AppCallback callback;
        QSignalSpy status(&callback, &nrv::AppCallback::signalStatusUpdateShort);
        QSignalSpy setting(&callback, &nrv::AppCallback::signalSettingUpdate);
        QSignalSpy line(&callback, &nrv::AppCallback::signalLogLineAdded);
        QSignalSpy generated(&callback, &nrv::AppCallback::signalSupportFileGenerated);
        QSignalSpy failed(&callback, &nrv::AppCallback::signalSupportGenerationFailed);

        // One report of each kind; a status without a text belongs to the short signal.
        callback.statusUpdate(600);
        callback.settingUpdate(80020ul, 0x1003);
        callback.logLineAdded("[3s] a line");
        callback.supportFileGenerated("/home/u/Desktop/Vantrel-Support.txt");
        callback.supportFileGenerationFailed();

        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toInt(), 600);
        QCOMPARE(setting.at(0).at(0).toULongLong(), 80020ull);
        QCOMPARE(setting.at(0).at(1).toInt(), 0x1003);
        QCOMPARE(line.at(0).at(0).toString(), QStringLiteral("[3s] a line"));
        QCOMPARE(generated.at(0).at(0).toString(), QStringLiteral("/home/u/Desktop/Vantrel-Support.txt"));
        QCOMPARE(failed.count(), 1);
    }

    // An SSID is bytes, not a C string: a zero byte in it must not cut it short.
    void ssidKeepsEveryByte()
    {
        nrv::AppCallback callback;
        QSignalSpy spy(&callback, &nrv::AppCallback::signalConfiguredSsidStateChanged);
        nrv::SsidData ssid;
        const char bytes[] = {'a', 'b', '\0', 'c'};
        // The length is passed along, since the array has no terminator and holds a zero byte in
        // the middle.
        QVERIFY(ssid.setSsid(bytes, 4));
        callback.configuredSsidStateChanged(ssid, 2);
        QCOMPARE(spy.count(), 1);
        const QString text = spy.at(0).at(0).toString();
        // A text cut at the zero byte would have size 2.
        QCOMPARE(text.size(), 4);
        QCOMPARE(text, QString::fromUtf8(bytes, 4));
        QCOMPARE(spy.at(0).at(1).toInt(), 2);
    }

    void statusNames_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        // Rows 1 and 4164 are the outermost named ids here, 0 and 4165 lie just outside them, and
        // 17 and 609 are gaps within. An unnamed id must come back with its number in the text.
        QTest::newRow("first") << 1 << "ERROR_INVALID_PHASE_CHANGE";
        QTest::newRow("phase") << 600 << "STATUS_CONNECTION_PHASE";
        QTest::newRow("last") << 4164 << "SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_CODE";
        QTest::newRow("gap 17") << 17 << "Unknown status id = 17";
        QTest::newRow("zero") << 0 << "Unknown status id = 0";
        QTest::newRow("609") << 609 << "Unknown status id = 609";
        QTest::newRow("4165") << 4165 << "Unknown status id = 4165";
        QTest::newRow("negative") << -5 << "Unknown status id = -5";
    }

    void statusNames()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        nrv::AppCallback callback;
        QCOMPARE(callback.statusIdToString(id), name);
    }
};

QTEST_MAIN(AppCallbackTest)
#include "appcallback_test.moc"
