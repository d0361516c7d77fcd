import QtQuick 2.6
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0

ApplicationWindow {
    id: mainApplicationWindow_Id
    visible: true
    width: 320
    height: 480
    minimumWidth: 320
    minimumHeight: 480
    title: LibNrvWorkerApi.productName()

    MainWindow {
        id: mainWindow_Id
        width: mainApplicationWindow_Id.width
        height: mainApplicationWindow_Id.height
        appWindow: mainApplicationWindow_Id
    }
}
