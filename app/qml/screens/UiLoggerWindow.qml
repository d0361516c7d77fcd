import QtQuick 2.6
import QtQuick.Window 2.2
import Vantrel.LibNrvWorkerSingleton 1.0

// The log view in a window of its own beside the main window.
Window {
    id: uiLoggerWindow_Id
    title: LibNrvWorkerApi.productName()
    width: 320
    height: 480
    property alias logView: uiLogger_Id

    UiLogger {
        id: uiLogger_Id
        anchors.fill: parent
        focus: true
        onCloseRequested: uiLoggerWindow_Id.close()
    }

    onClosing: uiLoggerWindow_Id.destroy()
}
