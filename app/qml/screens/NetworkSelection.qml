import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import Vantrel.StatusEventValues 1.0
import "widgets"
import "javascript/NetworkSelection.js" as NetworkSelectionJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// The networks the configuration offers; the chosen one goes to the worker on Next.
Rectangle {
    id: networkSelection_Id
    objectName: "NetworkSelection"
    color: "#FAFAFA"

    property bool showHiddenNetworks: false
    property bool shownOnce: false
    property alias networkList: networkList_Id
    property alias networkModel: networkModel_Id
    property alias nextButton: next_Id
    // While the screen is built inside a push, the stack is its parent but not yet its Stack.view.
    readonly property var activityStack: Stack.view ? Stack.view : parent
    readonly property var menuButton: activityStack && activityStack.menuButton ? activityStack.menuButton : null

    function focusChain() { return [networkList_Id, next_Id]; }
    function focusOnFirstWidget() { networkList_Id.forceKeyboardFocus(); }
    function focusOnLastWidget() { next_Id.forceActiveFocus(); }

    Component.onCompleted: NetworkSelectionJs.init()
    Stack.onStatusChanged: {
        if (Stack.status !== Stack.Active)
            return;
        if (shownOnce)
            NetworkSelectionJs.becameVisibleAgain();
        shownOnce = true;
    }

    ListModel { id: networkModel_Id }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            Layout.fillWidth: true
            text: qsTr("Select the network you wish to join:")
            wrapMode: Text.WordWrap
            font.pixelSize: 12 * StyleSingleton.displayScale
            color: StyleSingleton.stackTextColor
        }

        FocusableListView {
            id: networkList_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            scaleFactor: StyleSingleton.displayScale
            model: networkModel_Id
            delegate: Rectangle {
                id: networkRow_Id
                readonly property bool selected: ListView.isCurrentItem
                width: ListView.view ? ListView.view.width : 0
                height: rowName_Id.height + rowDesc_Id.height + 4 * StyleSingleton.displayScale
                color: selected ? StyleSingleton.backgroundColor : "#FAFAFA"
                Text {
                    id: rowName_Id
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 5 * StyleSingleton.displayScale
                    anchors.rightMargin: 5 * StyleSingleton.displayScale
                    y: 2 * StyleSingleton.displayScale
                    text: networkName
                    font.bold: true
                    font.pixelSize: 12 * StyleSingleton.displayScale
                    wrapMode: Text.WordWrap
                    color: networkRow_Id.selected ? StyleSingleton.foregroundColor : StyleSingleton.stackTextColor
                }
                Text {
                    id: rowDesc_Id
                    anchors.top: rowName_Id.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 15 * StyleSingleton.displayScale
                    anchors.rightMargin: 5 * StyleSingleton.displayScale
                    text: networkDesc
                    font.pixelSize: 8 * StyleSingleton.displayScale
                    wrapMode: Text.WordWrap
                    color: networkRow_Id.selected ? StyleSingleton.foregroundColor : StyleSingleton.stackTextColor
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: networkList_Id.selectByMouse(index)
                }
                Accessible.role: Accessible.ListItem
                Accessible.name: networkName
            }
            Keys.onTabPressed: next_Id.forceActiveFocus()
            Keys.onBacktabPressed: { if (networkSelection_Id.menuButton) networkSelection_Id.menuButton.forceActiveFocus(); }
            Accessible.role: Accessible.List
            Accessible.name: "network list"
            Accessible.description: qsTr("A list of the networks that you can configure this device for.")
        }

        FlatButton {
            id: next_Id
            buttonText: qsTr("Next")
            onClicked: NetworkSelectionJs.nextClicked()
            Keys.onTabPressed: { if (networkSelection_Id.menuButton) networkSelection_Id.menuButton.forceActiveFocus(); }
            Keys.onBacktabPressed: networkList_Id.forceKeyboardFocus()
            Accessible.description: qsTr("Configure this device for the selected network.")
        }
    }
}
