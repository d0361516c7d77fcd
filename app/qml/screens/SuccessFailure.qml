import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import Vantrel.StatusEventValues 1.0
import "widgets"
import "/supporting/FocusChain.js" as FocusChain
import "javascript/SuccessFailure.js" as SuccessFailureJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils
import "/supporting/VarMap.js" as VarMap

// The end of a run: a success text, or an error with a way back where one helps.
Rectangle {
    id: successFailure_Id
    objectName: "SuccessFailure"
    color: "#FAFAFA"

    property int fontSize: 12 * StyleSingleton.displayScale
    property alias messageText: message_Id
    property alias retryButton: retry_Id
    property alias changeCredentialsButton: changeCredentials_Id
    property alias supportFileButton: supportFile_Id
    // While the screen is built inside a push, the stack is its parent but not yet its Stack.view.
    readonly property var activityStack: Stack.view ? Stack.view : parent
    readonly property var menuButton: activityStack && activityStack.menuButton ? activityStack.menuButton : null

    function setPreviousPhase(phase) { SuccessFailureJs.setPreviousPhase(phase); }
    function setErrorCode(code) { SuccessFailureJs.setErrorCode(code); }
    function setErrorCodeWithString(code, text) { SuccessFailureJs.setErrorCodeWithString(code, text); }
    function phaseToReturnTo() { return SuccessFailureJs.phaseToReturnTo; }
    function focusChain() { return [changeCredentials_Id, retry_Id, supportFile_Id]; }
    function focusOnFirstWidget() { FocusChain.focusFirst(focusChain(), menuButton); }
    function focusOnLastWidget() { FocusChain.focusLast(focusChain(), menuButton); }

    ColumnLayout {
        id: layout_Id
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            id: message_Id
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            textFormat: Text.AutoText
            font.pixelSize: successFailure_Id.fontSize
            color: StyleSingleton.stackTextColor
            onImplicitHeightChanged: Qt.callLater(SuccessFailureJs.fitText)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            id: filler_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            onHeightChanged: Qt.callLater(SuccessFailureJs.fitText)
        }

        FlatButton {
            id: changeCredentials_Id
            buttonText: qsTr("Change Username & Password")
            visible: false
            // Both buttons go back to an earlier phase: never while a step runs.
            enabled: !LibNrvWorkerApi.stepRunning
            onClicked: SuccessFailureJs.changeCredentialsClicked()
            Keys.onTabPressed: FocusChain.next(this, successFailure_Id.focusChain(), successFailure_Id.menuButton)
            Keys.onBacktabPressed: FocusChain.previous(this, successFailure_Id.focusChain(), successFailure_Id.menuButton)
            Accessible.description: qsTr("Enter a different user name and password, and try again.")
        }

        FlatButton {
            id: retry_Id
            buttonText: qsTr("Retry")
            visible: false
            enabled: !LibNrvWorkerApi.stepRunning
            onClicked: SuccessFailureJs.retryClicked()
            Keys.onTabPressed: FocusChain.next(this, successFailure_Id.focusChain(), successFailure_Id.menuButton)
            Keys.onBacktabPressed: FocusChain.previous(this, successFailure_Id.focusChain(), successFailure_Id.menuButton)
            Accessible.description: qsTr("Go back and try this step again.")
        }

        // A failure sends the user to their support organization: the file they will ask for is
        // one press away, as the side menu makes it.
        FlatButton {
            id: supportFile_Id
            buttonText: qsTr("Generate Support File")
            visible: false
            onClicked: SuccessFailureJs.supportFileClicked()
            Keys.onTabPressed: FocusChain.next(this, successFailure_Id.focusChain(), successFailure_Id.menuButton)
            Keys.onBacktabPressed: FocusChain.previous(this, successFailure_Id.focusChain(), successFailure_Id.menuButton)
            Accessible.description: qsTr("Save a file with the log and this device's network details for your help desk.")
        }
    }
}
