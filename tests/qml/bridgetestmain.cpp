// Runs QML tests against the real bridge and worker library, on a doubled Linux layer (a
// supported distribution), with a signed configuration, a private log file and a home of its own.
#include <QDir>
#include <QTemporaryDir>
#include <QtQml>
#include <QtQuickTest>

#include "app/libnrvworkerinterface.h"
#include "app/qmltypes.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tools/configchecksum.h"
#include "worker/libnrvworker.h"

namespace {

QByteArray signedConfiguration()
{
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents><content><network version=\"1\">"
        "<name>Example University</name>"
        // A loopback address that refuses at once: the branding loader asks it and goes on.
        "<server_address>http://127.0.0.1:9/pipe/postData.php</server_address>"
        "<network_items>"
        "<network_item><name>Campus Wi-Fi</name><description>Staff and students</description>"
        "<profiles><profile><conditions><condition key=\"os\" operator=\"EQ\">ubuntu</condition></conditions>"
        "</profile></profiles></network_item>"
        "<network_item><name>Guest</name><description>Visitors</description>"
        "<profiles><profile><conditions><condition key=\"os\" operator=\"EQ\">ubuntu</condition></conditions>"
        "</profile></profiles></network_item>"
        "</network_items>"
        "</network></content><checksum>0</checksum></contents>\n";
    std::string out;
    if (!nrv::ConfigChecksum::sign(text, out)) {
        return QByteArray();
    }
    return QByteArray::fromStdString(out);
}

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        registerQmlTypes();
        nrv::linuxdouble::reset();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        const QString configuration = scratch.filePath("network_config.xml");
        QFile file(configuration);
        if (!file.open(QIODevice::WriteOnly) || file.write(signedConfiguration()) <= 0) {
            qFatal("Unable to write the test configuration");
        }
        file.close();
        QDir().mkpath(QDir::homePath() + "/Desktop");

        // The worker thread comes up here so that its log goes to a file of this run and the
        // configuration is known before the window's start-up script asks for the first step.
        LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
        bridge->createWorkerThread();
        nrv::LibNrvWorker* worker = nrv::LibNrvWorker::getInstance();
        worker->setLoggingPath(scratch.filePath("Vantrel.log").toStdString());
        worker->setConfigurationFilePath(configuration.toStdString());
        engine->rootContext()->setContextProperty("nrvHome", QDir::homePath());
    }

private:
    QTemporaryDir scratch;
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(qml_bridge_test, Setup)

#include "bridgetestmain.moc"
