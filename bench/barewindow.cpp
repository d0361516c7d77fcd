// A bare Qt Quick Controls 1 window that imports the QML modules the wizard's screens use:
// the floor that the wizard's start-up is measured against. Started the way the wizard is:
// a widgets application, an application engine, one file from the resources.
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:///barewindow.qml")));
    return app.exec();
}
