// Closing while the branding thread waits on a configuration server that never answers: the
// download ends on the stop request and the thread is joined before the worker it calls is
// destroyed (under AddressSanitizer a late call would be a use after free).
#include <QDir>
#include <QElapsedTimer>
#include <QJSValue>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>

#include "app/branding.h"
#include "app/libnrvworkerinterface.h"
#include "tests/app/apptesthelpers.h"
#include "tests/support/stallingserver.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "worker/libnrvworker.h"

class BrandingStopTest : public QObject {
    Q_OBJECT
private:
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    QTemporaryDir dir;
    nrvtest::StallingServer server;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(server.port() > 0);
        bridge->setLogFileForWorker(dir.filePath(QStringLiteral("test.log")));
        nrv::linuxdouble::reset();
        QVERIFY(bridge->createWorkerThread());
        nrv::linuxdouble::installInterfaces(nrv::LibNrvWorker::getInstance()->getRuntimeData());

        // Parsed from a file; the server it names is the one that never answers.
        const QString config = dir.filePath(QStringLiteral("network_config.xml"));
        const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/pipe/postData.php";
        QVERIFY(apptest::writeFile(config, apptest::signedConfiguration(address)));
        bridge->setConfigurationFilePath(config);
        // The step ends on this machine's lack of a profile; the configuration is parsed by then.
        bridge->execute();
        QTRY_VERIFY_WITH_TIMEOUT(!bridge->stepRunning(), 20000);
        QVERIFY(bridge->getServerUri().contains(QString::number(server.port())));
    }

    void closingDuringAStalledBrandingDownload()
    {
        auto* branding = new Branding();
        QVERIFY(branding->getBrandingData(QJSValue()));
        QVERIFY(server.awaitConnection(std::chrono::seconds(20)));

        QElapsedTimer timer;
        timer.start();
        bridge->teardown();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(branding->isFinished());
        delete branding;
        // The load's next download (the other branding file, the logo) was never started.
        QVERIFY(!server.awaitConnection(std::chrono::milliseconds(500)));

        // Once the worker is being stopped no new load starts.
        Branding late;
        QVERIFY(!late.getBrandingData(QJSValue()));
    }
};

QTEST_MAIN(BrandingStopTest)
#include "brandingstop_test.moc"
