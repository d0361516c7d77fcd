import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import Vantrel.StatusEventValues 1.0
import "widgets"
import "/supporting/FocusChain.js" as FocusChain
import "javascript/FixSettings.js" as FixSettingsJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// Settings the worker could not fix on its own: fix them, refresh after a manual fix, skip
// the optional ones, or read their help.
Rectangle {
    id: fixSettings_Id
    objectName: "FixSettings"
    color: "#FAFAFA"

    property alias settingsList: settingsList_Id
    property alias settingsModel: settingsModel_Id
    property alias fixButton: fix_Id
    property alias refreshButton: refresh_Id
    property alias titleText: title_Id
    property alias toastManager: toastManager_Id
    readonly property var activityStack: Stack.view ? Stack.view : parent
    readonly property var menuButton: activityStack && activityStack.menuButton ? activityStack.menuButton : null

    function checkTimer() { FixSettingsJs.checkTimer(); }
    function fixClicked() { FixSettingsJs.fixClicked(); }
    function refreshClicked() { FixSettingsJs.refreshClicked(); }
    function settingSkipButtonClicked(index) { FixSettingsJs.settingSkipButtonClicked(index); }
    function settingHelpButtonClicked(index) { FixSettingsJs.settingHelpButtonClicked(index); }
    function focusChain() { return [fix_Id, refresh_Id, settingsList_Id]; }
    function focusOnFirstWidget() { FocusChain.focusFirst(focusChain(), menuButton); }
    function focusOnLastWidget() { settingsList_Id.forceKeyboardFocus(); }

    Component.onCompleted: FixSettingsJs.init()
    Component.onDestruction: FixSettingsJs.cleanUp()
    Stack.onStatusChanged: {
        if (Stack.status === Stack.Active)
            settingsList_Id.forceActiveFocus();
    }

    ListModel { id: settingsModel_Id }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        RowLayout {
            Layout.fillWidth: true
            spacing: 5 * StyleSingleton.displayScale
            Text {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: qsTr("Your computer does not have the correct settings for this network. You may allow the wizard to resolve the issues automatically by clicking 'Fix'. If you fix settings manually, click 'Refresh' to continue.")
                wrapMode: Text.WordWrap
                font.pixelSize: 12 * StyleSingleton.displayScale
                color: StyleSingleton.stackTextColor
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 5 * StyleSingleton.displayScale
                FlatButton {
                    id: fix_Id
                    Layout.fillWidth: false
                    Layout.preferredWidth: 40 * StyleSingleton.displayScale
                    Layout.preferredHeight: 40 * StyleSingleton.displayScale
                    visible: false
                    enabled: false
                    Image {
                        anchors.centerIn: parent
                        width: parent.width * 0.85
                        height: width
                        source: StyleSingleton.fixPath
                        fillMode: Image.PreserveAspectFit
                    }
                    onClicked: FixSettingsJs.fixClicked()
                    Keys.onTabPressed: FocusChain.next(this, fixSettings_Id.focusChain(), fixSettings_Id.menuButton)
                    Keys.onBacktabPressed: { if (fixSettings_Id.menuButton) fixSettings_Id.menuButton.forceActiveFocus(); }
                    Accessible.name: "Fix button."
                }
                FlatButton {
                    id: refresh_Id
                    Layout.fillWidth: false
                    Layout.preferredWidth: 40 * StyleSingleton.displayScale
                    Layout.preferredHeight: 40 * StyleSingleton.displayScale
                    enabled: false
                    Image {
                        anchors.centerIn: parent
                        width: parent.width * 0.75
                        height: width
                        source: StyleSingleton.refreshPath
                        fillMode: Image.PreserveAspectFit
                    }
                    onClicked: FixSettingsJs.refreshClicked()
                    Keys.onTabPressed: FocusChain.next(this, fixSettings_Id.focusChain(), fixSettings_Id.menuButton)
                    Keys.onBacktabPressed: FocusChain.previous(this, fixSettings_Id.focusChain(), fixSettings_Id.menuButton)
                    Accessible.name: "Refresh button."
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1 * StyleSingleton.displayScale
            color: "#E0E0E0"
        }

        Text {
            id: title_Id
            Layout.fillWidth: true
            text: ""
            wrapMode: Text.WordWrap
            font.pixelSize: 12 * StyleSingleton.displayScale
            color: StyleSingleton.stackTextColor
        }

        FocusableListView {
            id: settingsList_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            scaleFactor: StyleSingleton.displayScale
            model: settingsModel_Id
            delegate: Rectangle {
                id: settingRow_Id
                width: ListView.view ? ListView.view.width : 0
                height: Math.max(Math.round(rowText_Id.implicitHeight + 3 * StyleSingleton.displayScale), Math.round(62.5 * StyleSingleton.displayScale))
                color: "#FAFAFA"
                Rectangle {
                    id: requiredBar_Id
                    width: 4 * StyleSingleton.displayScale
                    height: parent.height
                    color: rowIsRequired ? "#D50000" : "#FFD600"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: rowIsRequired ? "Setting is required." : "Setting is optional."
                }
                Text {
                    id: rowText_Id
                    anchors.left: requiredBar_Id.right
                    anchors.leftMargin: 5 * StyleSingleton.displayScale
                    anchors.right: rowButtons_Id.left
                    anchors.rightMargin: 5 * StyleSingleton.displayScale
                    anchors.verticalCenter: parent.verticalCenter
                    text: rowToFixText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12 * StyleSingleton.displayScale
                    color: StyleSingleton.stackTextColor
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: settingsList_Id.selectByMouse(index)
                }
                Column {
                    id: rowButtons_Id
                    anchors.right: parent.right
                    anchors.rightMargin: 3 * StyleSingleton.displayScale
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3 * StyleSingleton.displayScale
                    Rectangle {
                        objectName: "helpButton"
                        width: 25 * StyleSingleton.displayScale
                        height: width
                        color: "transparent"
                        visible: rowHelpLink !== ""
                        Text {
                            anchors.centerIn: parent
                            text: "?"
                            color: "#757575"
                            font.bold: true
                            font.pixelSize: 16 * StyleSingleton.displayScale
                        }
                        MouseArea { anchors.fill: parent; onClicked: fixSettings_Id.settingHelpButtonClicked(index) }
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Help for this setting.")
                        Accessible.onPressAction: fixSettings_Id.settingHelpButtonClicked(index)
                    }
                    Rectangle {
                        objectName: "skipButton"
                        width: 25 * StyleSingleton.displayScale
                        height: width
                        color: "transparent"
                        visible: !rowIsRequired
                        // Skipping changes the list the running step works on: never while a step runs.
                        enabled: !LibNrvWorkerApi.stepRunning
                        opacity: enabled ? 1.0 : 0.5
                        Text {
                            anchors.centerIn: parent
                            text: "x"
                            color: "#757575"
                            font.bold: true
                            font.pixelSize: 16 * StyleSingleton.displayScale
                        }
                        MouseArea { anchors.fill: parent; onClicked: fixSettings_Id.settingSkipButtonClicked(index) }
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Skip this setting.")
                        Accessible.onPressAction: fixSettings_Id.settingSkipButtonClicked(index)
                    }
                }
            }
            Keys.onTabPressed: FocusChain.next(this, fixSettings_Id.focusChain(), fixSettings_Id.menuButton)
            Keys.onBacktabPressed: FocusChain.previous(this, fixSettings_Id.focusChain(), fixSettings_Id.menuButton)
        }
    }

    Binding { target: settingsList_Id.listView; property: "add"; value: rowAdd_Id }
    Binding { target: settingsList_Id.listView; property: "remove"; value: rowRemove_Id }
    Binding { target: settingsList_Id.listView; property: "displaced"; value: rowDisplaced_Id }
    Transition {
        id: rowAdd_Id
        NumberAnimation { properties: "opacity,scale"; from: 0; to: 1; duration: 500 }
    }
    Transition {
        id: rowRemove_Id
        NumberAnimation { properties: "opacity,scale"; to: 0; duration: 500 }
    }
    Transition {
        id: rowDisplaced_Id
        NumberAnimation { properties: "x,y"; duration: 500; easing.type: Easing.OutBounce }
    }

    ToastManager { id: toastManager_Id }
}
