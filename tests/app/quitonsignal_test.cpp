// SIGTERM, SIGINT and SIGHUP reach the event loop as a request to quit instead of ending the
// process, from whichever thread the kernel delivers them to; once the object is gone, they end
// the process again.
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <signal.h>

#include <thread>

#include "app/quitonsignal.h"

class QuitOnSignalTest : public QObject {
    Q_OBJECT
private slots:
    void eachSignalReachesTheEventLoop()
    {
        QuitOnSignal quit;
        QVERIFY(quit.install());
        QSignalSpy spy(&quit, &QuitOnSignal::signalReceived);
        for (int number : {SIGTERM, SIGINT, SIGHUP}) {
            spy.clear();
            QCOMPARE(raise(number), 0);
            QVERIFY(spy.wait(5000));
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).toInt(), number);
        }
        // The first signal is the one that ended the program.
        QCOMPARE(quit.received(), SIGTERM);
        QCOMPARE(QuitOnSignal::exitStatusFor(SIGTERM), 143);
    }

    void aSignalToAnotherThreadIsHeardOnTheGuiThread()
    {
        QuitOnSignal quit;
        QVERIFY(quit.install());
        QThread* heardOn = nullptr;
        connect(&quit, &QuitOnSignal::signalReceived, this, [&heardOn] { heardOn = QThread::currentThread(); });
        QSignalSpy spy(&quit, &QuitOnSignal::signalReceived);
        std::thread worker([] { raise(SIGHUP); });
        worker.join();
        QVERIFY(spy.wait(5000));
        QCOMPARE(heardOn, QThread::currentThread());
    }

    void theDefaultActionsComeBackWhenItGoes()
    {
        {
            QuitOnSignal quit;
            QVERIFY(quit.install());
            // One pipe serves the handler: a second object would take the signals from the first.
            QuitOnSignal second;
            QVERIFY(!second.install());
        }
        for (int number : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction current = {};
            QCOMPARE(sigaction(number, nullptr, &current), 0);
            QVERIFY2(current.sa_handler == SIG_DFL, strsignal(number));
        }
        // And a later object may take them again.
        QuitOnSignal again;
        QVERIFY(again.install());
    }
};

QTEST_GUILESS_MAIN(QuitOnSignalTest)
#include "quitonsignal_test.moc"
