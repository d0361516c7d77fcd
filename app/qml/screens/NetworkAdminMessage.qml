import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import Vantrel.StatusEventValues 1.0
import "widgets"
import "/supporting/FocusChain.js" as FocusChain
import "javascript/NetworkAdminMessage.js" as NetworkAdminMessageJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// The message the network administrator put into the configuration.
Rectangle {
    id: networkAdminMessage_Id
    objectName: "NetworkAdminMessage"
    color: "#FAFAFA"

    property bool shownOnce: false
    property alias messageArea: message_Id
    property alias backButton: back_Id
    property alias nextButton: next_Id
    readonly property var activityStack: Stack.view ? Stack.view : parent
    readonly property var menuButton: activityStack && activityStack.menuButton ? activityStack.menuButton : null

    function focusChain() { return [message_Id, back_Id, next_Id]; }
    function focusOnFirstWidget() { message_Id.forceActiveFocus(); }
    function focusOnLastWidget() { next_Id.forceActiveFocus(); }

    Component.onCompleted: NetworkAdminMessageJs.init()
    Stack.onStatusChanged: {
        if (Stack.status !== Stack.Active)
            return;
        if (shownOnce)
            NetworkAdminMessageJs.becameVisibleAgain();
        shownOnce = true;
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        FocusableTextScrollArea {
            id: message_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            textFormat: Text.RichText
            fontPixelSize: 12 * StyleSingleton.displayScale
            Keys.onTabPressed: FocusChain.next(this, networkAdminMessage_Id.focusChain(), networkAdminMessage_Id.menuButton)
            Keys.onBacktabPressed: { if (networkAdminMessage_Id.menuButton) networkAdminMessage_Id.menuButton.forceActiveFocus(); }
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Message from the network administrator")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 5 * StyleSingleton.displayScale
            FlatButton {
                id: back_Id
                buttonText: qsTr("Back")
                // Going back changes the session: never while a step runs.
                enabled: !LibNrvWorkerApi.stepRunning
                onClicked: NetworkAdminMessageJs.backClicked()
                Keys.onTabPressed: FocusChain.next(this, networkAdminMessage_Id.focusChain(), networkAdminMessage_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, networkAdminMessage_Id.focusChain(), networkAdminMessage_Id.menuButton)
            }
            FlatButton {
                id: next_Id
                buttonText: qsTr("Next")
                onClicked: LibNrvWorkerApi.execute()
                Keys.onTabPressed: FocusChain.next(this, networkAdminMessage_Id.focusChain(), networkAdminMessage_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, networkAdminMessage_Id.focusChain(), networkAdminMessage_Id.menuButton)
            }
        }
    }
}
