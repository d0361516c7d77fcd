import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "widgets"
import "javascript/DeviceChanges.js" as DeviceChangesJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils
import "/supporting/SettingIds.js" as SettingIdsJs

// What configuring will change on this device.
Rectangle {
    id: deviceChanges_Id
    objectName: "DeviceChanges"
    color: "#FAFAFA"

    property alias changesModel: changesModel_Id
    property alias changesList: changesList_Id
    readonly property var screenStack: Stack.view ? Stack.view : parent

    function focusOnFirstWidget() { changesList_Id.forceKeyboardFocus(); }
    function focusOnLastWidget() { changesList_Id.forceKeyboardFocus(); }
    function toMenuButton() { if (screenStack && screenStack.menuButton) screenStack.menuButton.forceActiveFocus(); }

    Component.onCompleted: DeviceChangesJs.init()

    ListModel { id: changesModel_Id }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            Layout.fillWidth: true
            text: qsTr("Device Changes")
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16 * StyleSingleton.displayScale
            color: "black"
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1 * StyleSingleton.displayScale
            color: "#E0E0E0"
        }
        FocusableListView {
            id: changesList_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            scaleFactor: StyleSingleton.displayScale
            model: changesModel_Id
            delegate: Rectangle {
                width: ListView.view ? ListView.view.width : 0
                height: changeText_Id.implicitHeight + 10 * StyleSingleton.displayScale
                color: index % 2 === 0 ? "#BDBDBD" : "#FFFFFF"
                Text {
                    id: changeText_Id
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: 5 * StyleSingleton.displayScale
                    anchors.verticalCenter: parent.verticalCenter
                    text: description
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12 * StyleSingleton.displayScale
                    color: StyleSingleton.stackTextColor
                }
            }
            Keys.onTabPressed: deviceChanges_Id.toMenuButton()
            Keys.onBacktabPressed: deviceChanges_Id.toMenuButton()
        }
    }
}
