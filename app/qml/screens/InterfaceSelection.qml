import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import Vantrel.StatusEventValues 1.0
import "widgets"
import "/supporting/FocusChain.js" as FocusChain
import "javascript/InterfaceSelection.js" as InterfaceSelectionJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// The interfaces the chosen network can use; the worker selects one by its OS name.
Rectangle {
    id: interfaceSelection_Id
    objectName: "InterfaceSelection"
    color: "#FAFAFA"

    property bool shownOnce: false
    property alias interfaceList: interfaceList_Id
    property alias interfaceModel: interfaceModel_Id
    property alias backButton: back_Id
    property alias showAllButton: showAll_Id
    property alias nextButton: next_Id
    // While the screen is built inside a push, the stack is its parent but not yet its Stack.view.
    readonly property var activityStack: Stack.view ? Stack.view : parent
    readonly property var menuButton: activityStack && activityStack.menuButton ? activityStack.menuButton : null

    function populateInterfaceList(showAll) { InterfaceSelectionJs.populateInterfaceList(showAll); }
    function focusChain() { return [interfaceList_Id, back_Id, showAll_Id, next_Id]; }
    function focusOnFirstWidget() { interfaceList_Id.forceKeyboardFocus(); }
    function focusOnLastWidget() { next_Id.forceActiveFocus(); }

    Component.onCompleted: InterfaceSelectionJs.init()
    Stack.onStatusChanged: {
        if (Stack.status !== Stack.Active)
            return;
        if (shownOnce)
            InterfaceSelectionJs.becameVisibleAgain();
        shownOnce = true;
    }
    Keys.onReturnPressed: InterfaceSelectionJs.nextClicked()
    Keys.onEnterPressed: InterfaceSelectionJs.nextClicked()

    ListModel { id: interfaceModel_Id }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            Layout.fillWidth: true
            text: qsTr("How would you like to connect to the network?")
            wrapMode: Text.WordWrap
            font.pixelSize: 12 * StyleSingleton.displayScale
            color: StyleSingleton.stackTextColor
        }

        FocusableListView {
            id: interfaceList_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            scaleFactor: StyleSingleton.displayScale
            backgroundColor: "#E0E0E0"
            model: interfaceModel_Id
            delegate: Rectangle {
                id: interfaceRow_Id
                readonly property bool selected: ListView.isCurrentItem
                width: ListView.view ? ListView.view.width : 0
                height: rowName_Id.implicitHeight + 10 * StyleSingleton.displayScale
                color: selected ? StyleSingleton.backgroundColor : "#FAFAFA"
                Text {
                    id: rowName_Id
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 5 * StyleSingleton.displayScale
                    anchors.rightMargin: 5 * StyleSingleton.displayScale
                    anchors.verticalCenter: parent.verticalCenter
                    text: interfaceName
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12 * StyleSingleton.displayScale
                    color: interfaceRow_Id.selected ? StyleSingleton.foregroundColor : StyleSingleton.stackTextColor
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: interfaceList_Id.selectByMouse(index)
                }
                Accessible.role: Accessible.ListItem
                Accessible.name: interfaceName
            }
            Keys.onTabPressed: FocusChain.next(this, interfaceSelection_Id.focusChain(), interfaceSelection_Id.menuButton)
            Keys.onBacktabPressed: { if (interfaceSelection_Id.menuButton) interfaceSelection_Id.menuButton.forceActiveFocus(); }
            Accessible.role: Accessible.List
            Accessible.name: qsTr("interface list")
            Accessible.description: "A list for available network interfaces."
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 5 * StyleSingleton.displayScale
            FlatButton {
                id: back_Id
                buttonText: qsTr("Back")
                // Going back changes the session: never while a step runs.
                enabled: !LibNrvWorkerApi.stepRunning
                onClicked: InterfaceSelectionJs.backClicked()
                Keys.onTabPressed: FocusChain.next(this, interfaceSelection_Id.focusChain(), interfaceSelection_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, interfaceSelection_Id.focusChain(), interfaceSelection_Id.menuButton)
                Accessible.description: qsTr("Go back to the list of networks.")
            }
            FlatButton {
                id: showAll_Id
                buttonText: qsTr("Show All")
                onClicked: InterfaceSelectionJs.showAllClicked()
                Keys.onTabPressed: FocusChain.next(this, interfaceSelection_Id.focusChain(), interfaceSelection_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, interfaceSelection_Id.focusChain(), interfaceSelection_Id.menuButton)
                Accessible.description: qsTr("Show every network interface of this device.")
            }
            FlatButton {
                id: next_Id
                buttonText: qsTr("Next")
                onClicked: InterfaceSelectionJs.nextClicked()
                Keys.onTabPressed: FocusChain.next(this, interfaceSelection_Id.focusChain(), interfaceSelection_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, interfaceSelection_Id.focusChain(), interfaceSelection_Id.menuButton)
                Accessible.description: qsTr("Use the selected interface.")
            }
        }
    }
}
