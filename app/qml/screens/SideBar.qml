import QtQuick 2.6
import QtQuick.Layouts 1.3
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "widgets"
import "javascript/SideBar.js" as SideBarJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// The support menu that slides in from the left.
Rectangle {
    id: sideBar_Id

    // Where the wizard allows a start over; the entry is offered only while no step runs.
    property bool startOverOffered: true
    property int sideBarItemHeight: 0
    property int headSetIconLeftMargin: 20 * StyleSingleton.displayScale
    readonly property real headerHeight: divider_Id.y + divider_Id.height

    // Set by the main window.
    property var mainRow: null
    property var appWindow: null
    property var menuButton: null
    property var activityStack: null
    property var screenStack: null

    property alias helpDeskItem: helpDesk_Id
    property alias logItem: log_Id
    property alias supportFileItem: supportFile_Id
    property alias startOverItem: startOver_Id
    property alias aboutItem: about_Id
    property alias deviceChangesItem: deviceChanges_Id
    property alias supportText: supportText_Id
    property alias headSetImage: headSetImage_Id

    function setEntryEnabled(name, enabled) { SideBarJs.setEntryEnabled(name, enabled); }
    function generateSupportFile() { SideBarJs.generateSupportFile(); }
    function focusFirstEntry() { SideBarJs.focusFirstEntry(); }
    function recomputeWidth() { SideBarJs.computeWidth(); }
    function measure() { SideBarJs.measure(); }

    color: StyleSingleton.sideBarBackgroundColor

    Component.onCompleted: SideBarJs.init()

    Column {
        id: sideBarColumn_Id
        anchors.left: parent.left
        anchors.right: parent.right

        Item {
            id: supportHeader_Id
            width: parent.width
            height: 1.25 * sideBar_Id.sideBarItemHeight
            opacity: headerMouse_Id.containsMouse ? 1.0 : 0.75

            Image {
                id: headSetImage_Id
                x: sideBar_Id.headSetIconLeftMargin
                anchors.verticalCenter: parent.verticalCenter
                width: 26 * StyleSingleton.displayScale
                fillMode: Image.PreserveAspectFit
                source: "qrc:/images/headset.png"
                Accessible.ignored: true
            }
            Text {
                id: supportText_Id
                anchors.left: headSetImage_Id.right
                anchors.leftMargin: 10 * StyleSingleton.displayScale
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Support")
                font.pixelSize: 16 * StyleSingleton.displayScale
                color: StyleSingleton.sideBarTextColor
            }
            MouseArea {
                id: headerMouse_Id
                anchors.fill: parent
                hoverEnabled: true
                onClicked: if (sideBar_Id.menuButton) sideBar_Id.menuButton.hideShowMenu()
            }
        }

        Rectangle {
            id: divider_Id
            width: parent.width
            height: 1 * StyleSingleton.displayScale
            color: StyleSingleton.sideBarDivColor
        }

        SideBarItem {
            id: helpDesk_Id
            width: parent.width
            height: sideBar_Id.sideBarItemHeight
            barText: qsTr("Help Desk Contact Info")
            textLeftMargin: SideBarJs.entryTextMargin()
            tabTarget: sideBar_Id.menuButton
            onBarItemClicked: SideBarJs.showHelpDesk()
            Keys.onUpPressed: SideBarJs.moveFocus(this, -1)
            Keys.onDownPressed: SideBarJs.moveFocus(this, 1)
        }
        SideBarItem {
            id: log_Id
            width: parent.width
            height: sideBar_Id.sideBarItemHeight
            barText: qsTr("Show Log")
            textLeftMargin: SideBarJs.entryTextMargin()
            tabTarget: sideBar_Id.menuButton
            onBarItemClicked: SideBarJs.showLog()
            Keys.onUpPressed: SideBarJs.moveFocus(this, -1)
            Keys.onDownPressed: SideBarJs.moveFocus(this, 1)
        }
        SideBarItem {
            id: supportFile_Id
            width: parent.width
            height: sideBar_Id.sideBarItemHeight
            barText: qsTr("Generate Support File")
            textLeftMargin: SideBarJs.entryTextMargin()
            tabTarget: sideBar_Id.menuButton
            onBarItemClicked: SideBarJs.generateSupportFile()
            Keys.onUpPressed: SideBarJs.moveFocus(this, -1)
            Keys.onDownPressed: SideBarJs.moveFocus(this, 1)
        }
        SideBarItem {
            id: startOver_Id
            // Offered where the wizard allows it, and never while a step runs.
            enabled: sideBar_Id.startOverOffered && !LibNrvWorkerApi.stepRunning
            width: parent.width
            height: sideBar_Id.sideBarItemHeight
            barText: qsTr("Start Over")
            textLeftMargin: SideBarJs.entryTextMargin()
            tabTarget: sideBar_Id.menuButton
            onBarItemClicked: SideBarJs.startOver()
            Keys.onUpPressed: SideBarJs.moveFocus(this, -1)
            Keys.onDownPressed: SideBarJs.moveFocus(this, 1)
        }
        SideBarItem {
            id: about_Id
            width: parent.width
            height: sideBar_Id.sideBarItemHeight
            barText: qsTr("About %1").arg(LibNrvWorkerApi.productName())
            textLeftMargin: SideBarJs.entryTextMargin()
            tabTarget: sideBar_Id.menuButton
            onBarItemClicked: SideBarJs.showAbout()
            Keys.onUpPressed: SideBarJs.moveFocus(this, -1)
            Keys.onDownPressed: SideBarJs.moveFocus(this, 1)
        }
        SideBarItem {
            id: deviceChanges_Id
            width: parent.width
            height: sideBar_Id.sideBarItemHeight
            barText: qsTr("Device Changes")
            textLeftMargin: SideBarJs.entryTextMargin()
            tabTarget: sideBar_Id.menuButton
            onBarItemClicked: SideBarJs.showDeviceChanges()
            Keys.onUpPressed: SideBarJs.moveFocus(this, -1)
            Keys.onDownPressed: SideBarJs.moveFocus(this, 1)
        }
    }
}
