import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import Vantrel.StatusEventValues 1.0
import "widgets"
import "/supporting/FocusChain.js" as FocusChain
import "javascript/CredentialsForm.js" as CredentialsFormJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// User name and password for a profile that needs them. The password lives only in its
// field: it is handed to the worker on Next and is never logged or copied.
Rectangle {
    id: credentialsForm_Id
    objectName: "CredentialsForm"
    color: "#FAFAFA"

    property bool shownOnce: false
    property alias instructionsText: instructions_Id
    property alias errorText: error_Id
    property alias usernameField: username_Id
    property alias passwordField: password_Id
    property alias helpLink: helpLink_Id
    property alias backButton: back_Id
    property alias nextButton: next_Id
    readonly property var activityStack: Stack.view ? Stack.view : parent
    readonly property var menuButton: activityStack && activityStack.menuButton ? activityStack.menuButton : null

    function submitCredentials(username, password) { CredentialsFormJs.submitCredentials(username, password); }
    function focusChain() { return [username_Id, password_Id, helpLink_Id, back_Id, next_Id]; }
    function focusOnFirstWidget() { username_Id.forceActiveFocus(); }
    function focusOnLastWidget() { next_Id.forceActiveFocus(); }

    Component.onCompleted: CredentialsFormJs.init()
    Stack.onStatusChanged: {
        if (Stack.status !== Stack.Active)
            return;
        if (shownOnce)
            CredentialsFormJs.becameVisibleAgain();
        shownOnce = true;
    }

    Component {
        id: fieldStyle_Id
        TextFieldStyle {
            textColor: StyleSingleton.stackTextColor
            placeholderTextColor: "#9E9E9E"
            background: Item {}
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            id: instructions_Id
            Layout.fillWidth: true
            text: qsTr("Enter your credentials for this network:")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 12 * StyleSingleton.displayScale
            color: StyleSingleton.stackTextColor
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.description: qsTr("What this network asks of you.")
        }

        Text {
            id: error_Id
            Layout.fillWidth: true
            text: ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 11 * StyleSingleton.displayScale
            color: "#F44336"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.description: qsTr("Why the credentials were not accepted.")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            FlatAndRoundRect {
                Layout.preferredWidth: 40 * StyleSingleton.displayScale
                Layout.preferredHeight: 40 * StyleSingleton.displayScale
                topLeftRadius: 5 * StyleSingleton.displayScale
                bottomLeftRadius: 5 * StyleSingleton.displayScale
                topRightRadius: 0
                bottomRightRadius: 0
                Image {
                    anchors.centerIn: parent
                    width: 26 * StyleSingleton.displayScale
                    height: width
                    source: StyleSingleton.userPath
                    fillMode: Image.PreserveAspectFit
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTr("User name icon")
                }
            }
            FlatAndRoundRect {
                Layout.fillWidth: true
                Layout.preferredHeight: 40 * StyleSingleton.displayScale
                topLeftRadius: 0
                bottomLeftRadius: 0
                topRightRadius: 5 * StyleSingleton.displayScale
                bottomRightRadius: 5 * StyleSingleton.displayScale
                fillColor: "#e0e0e0"
                borderColor: "#e0e0e0"
                TextField {
                    id: username_Id
                    anchors.fill: parent
                    anchors.leftMargin: 5 * StyleSingleton.displayScale
                    anchors.rightMargin: 5 * StyleSingleton.displayScale
                    font.pixelSize: 12 * StyleSingleton.displayScale
                    placeholderText: qsTr("Username")
                    style: fieldStyle_Id
                    onEditingFinished: CredentialsFormJs.usernameEditingFinished()
                    Keys.onTabPressed: FocusChain.next(this, credentialsForm_Id.focusChain(), credentialsForm_Id.menuButton)
                    Keys.onBacktabPressed: { if (credentialsForm_Id.menuButton) credentialsForm_Id.menuButton.forceActiveFocus(); }
                    Accessible.name: qsTr("User name")
                    Accessible.description: qsTr("Enter your user name for this network.")
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            FlatAndRoundRect {
                Layout.preferredWidth: 40 * StyleSingleton.displayScale
                Layout.preferredHeight: 40 * StyleSingleton.displayScale
                topLeftRadius: 5 * StyleSingleton.displayScale
                bottomLeftRadius: 5 * StyleSingleton.displayScale
                topRightRadius: 0
                bottomRightRadius: 0
                Image {
                    anchors.centerIn: parent
                    width: 30 * StyleSingleton.displayScale
                    height: width
                    source: StyleSingleton.lockPath
                    fillMode: Image.PreserveAspectFit
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTr("Password icon")
                }
            }
            FlatAndRoundRect {
                Layout.fillWidth: true
                Layout.preferredHeight: 40 * StyleSingleton.displayScale
                topLeftRadius: 0
                bottomLeftRadius: 0
                topRightRadius: 5 * StyleSingleton.displayScale
                bottomRightRadius: 5 * StyleSingleton.displayScale
                fillColor: "#e0e0e0"
                borderColor: "#e0e0e0"
                TextField {
                    id: password_Id
                    anchors.fill: parent
                    anchors.leftMargin: 5 * StyleSingleton.displayScale
                    anchors.rightMargin: 5 * StyleSingleton.displayScale
                    font.pixelSize: 12 * StyleSingleton.displayScale
                    placeholderText: qsTr("Password")
                    echoMode: TextInput.Password
                    style: fieldStyle_Id
                    Keys.onTabPressed: FocusChain.next(this, credentialsForm_Id.focusChain(), credentialsForm_Id.menuButton)
                    Keys.onBacktabPressed: username_Id.forceActiveFocus()
                    Accessible.role: Accessible.EditableText
                    Accessible.passwordEdit: true
                    Accessible.name: qsTr("Password")
                    Accessible.description: qsTr("Enter your password for this network.")
                }
            }
        }

        Text {
            id: helpLink_Id
            Layout.alignment: Qt.AlignRight
            text: qsTr("Forgot Password?")
            font.pixelSize: 12 * StyleSingleton.displayScale
            font.underline: activeFocus
            color: StyleSingleton.stackTextColor
            opacity: linkMouse_Id.containsMouse ? 1.0 : 0.5
            MouseArea {
                id: linkMouse_Id
                anchors.fill: parent
                hoverEnabled: true
                onClicked: CredentialsFormJs.helpLinkClicked()
            }
            Keys.onReturnPressed: CredentialsFormJs.helpLinkClicked()
            Keys.onEnterPressed: CredentialsFormJs.helpLinkClicked()
            Keys.onSpacePressed: CredentialsFormJs.helpLinkClicked()
            Keys.onTabPressed: FocusChain.next(this, credentialsForm_Id.focusChain(), credentialsForm_Id.menuButton)
            Keys.onBacktabPressed: password_Id.forceActiveFocus()
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.onPressAction: CredentialsFormJs.helpLinkClicked()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 5 * StyleSingleton.displayScale
            FlatButton {
                id: back_Id
                buttonText: qsTr("Back")
                // Going back changes the session: never while a step runs.
                enabled: !LibNrvWorkerApi.stepRunning
                onClicked: CredentialsFormJs.backClicked()
                Keys.onTabPressed: FocusChain.next(this, credentialsForm_Id.focusChain(), credentialsForm_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, credentialsForm_Id.focusChain(), credentialsForm_Id.menuButton)
                Accessible.description: qsTr("Go back to the previous screen.")
            }
            FlatButton {
                id: next_Id
                buttonText: qsTr("Next")
                // A second press while the first one's step runs would reach a worker that has
                // moved on, and read as a refused user name.
                enabled: !LibNrvWorkerApi.stepRunning
                onClicked: credentialsForm_Id.submitCredentials(username_Id.text, password_Id.text)
                Keys.onTabPressed: FocusChain.next(this, credentialsForm_Id.focusChain(), credentialsForm_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, credentialsForm_Id.focusChain(), credentialsForm_Id.menuButton)
                Accessible.description: qsTr("Use these credentials and continue.")
            }
        }
    }
}
