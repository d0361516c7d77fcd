import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "widgets"
import "javascript/UiLogger.js" as UiLoggerJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// The live log, as the logger wrote it (masked).
Rectangle {
    id: uiLogger_Id
    objectName: "UiLogger"
    color: "#FAFAFA"

    property alias logModel: logModel_Id
    property alias logList: logList_Id
    property alias autoScroll: autoScroll_Id
    property alias showDebugLogs: showDebug_Id
    property alias copyButton: copy_Id
    property alias toastManager: toastManager_Id

    signal closeRequested()

    function focusOnFirstWidget() { logList_Id.forceKeyboardFocus(); }
    function focusOnLastWidget() { copy_Id.forceActiveFocus(); }
    function copyToClipboard() { UiLoggerJs.copyToClipboard(); }

    Component.onCompleted: UiLoggerJs.init()
    Component.onDestruction: UiLoggerJs.cleanUp()
    Keys.onEscapePressed: closeRequested()

    ListModel { id: logModel_Id }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            Layout.fillWidth: true
            text: qsTr("%1 Logs").arg(LibNrvWorkerApi.productName())
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16 * StyleSingleton.displayScale
            color: "black"
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: "#E0E0E0"
        }
        FocusableListView {
            id: logList_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            scaleFactor: StyleSingleton.displayScale
            upDownMovesContents: true
            model: logModel_Id
            delegate: Rectangle {
                width: ListView.view ? ListView.view.width : 0
                height: lineText_Id.implicitHeight + 4 * StyleSingleton.displayScale
                color: index % 2 === 0 ? "#BDBDBD" : "#FFFFFF"
                Text {
                    id: lineText_Id
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: 2 * StyleSingleton.displayScale
                    anchors.verticalCenter: parent.verticalCenter
                    text: line
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    font.pixelSize: 12 * StyleSingleton.displayScale
                    color: "black"
                }
            }
            Keys.onTabPressed: autoScroll_Id.forceActiveFocus()
            Keys.onBacktabPressed: copy_Id.forceActiveFocus()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 5 * StyleSingleton.displayScale
            CheckBox {
                id: autoScroll_Id
                text: qsTr("Auto Scroll")
                checked: true
                onCheckedChanged: if (checked) logList_Id.listView.positionViewAtEnd()
                Keys.onReturnPressed: checked = !checked
                Keys.onEnterPressed: checked = !checked
                Keys.onTabPressed: showDebug_Id.forceActiveFocus()
                Keys.onBacktabPressed: logList_Id.forceKeyboardFocus()
            }
            CheckBox {
                id: showDebug_Id
                text: qsTr("Show Debug Logs")
                checked: false
                onClicked: UiLoggerJs.showDebugToggled(checked)
                Keys.onReturnPressed: { checked = !checked; UiLoggerJs.showDebugToggled(checked); }
                Keys.onEnterPressed: { checked = !checked; UiLoggerJs.showDebugToggled(checked); }
                Keys.onTabPressed: copy_Id.forceActiveFocus()
                Keys.onBacktabPressed: autoScroll_Id.forceActiveFocus()
            }
            FlatButton {
                id: copy_Id
                buttonText: qsTr("Copy to Clipboard")
                onClicked: UiLoggerJs.copyToClipboard()
                Keys.onTabPressed: logList_Id.forceKeyboardFocus()
                Keys.onBacktabPressed: showDebug_Id.forceActiveFocus()
            }
        }
    }

    ToastManager { id: toastManager_Id }
}
