import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.StyleSingleton 1.0
import Vantrel.StatusEventValues 1.0
import "widgets"
import "/supporting/FocusChain.js" as FocusChain
import "javascript/SimpleTextScreen.js" as SimpleTextScreenJs
import "/supporting/Logger.js" as Logger

// A message with a chosen set of buttons; the clicked button's flag goes to the callback.
Rectangle {
    id: simpleTextScreen_Id
    objectName: "SimpleTextScreen"
    color: "#FAFAFA"

    property int buttonsToShow: 0
    property int fontSize: 12 * StyleSingleton.displayScale
    property alias messageText: message_Id
    property alias nextButton: next_Id
    property alias noButton: no_Id
    property alias yesButton: yes_Id
    property alias closeButton: close_Id
    property alias okButton: ok_Id
    // While the screen is built inside a push, the stack is its parent but not yet its Stack.view.
    readonly property var activityStack: Stack.view ? Stack.view : parent
    readonly property var menuButton: activityStack && activityStack.menuButton ? activityStack.menuButton : null

    function configureScreen(text, flags, callback) { SimpleTextScreenJs.configureScreen(text, flags, callback); }
    function buttonClicked(flag) { SimpleTextScreenJs.buttonClicked(flag); }
    function focusChain() { return [next_Id, no_Id, yes_Id, close_Id, ok_Id]; }
    function focusOnFirstWidget() { FocusChain.focusFirst(focusChain(), menuButton); }
    function focusOnLastWidget() { FocusChain.focusLast(focusChain(), menuButton); }

    focus: true
    Component.onCompleted: forceActiveFocus()
    Stack.onStatusChanged: {
        if (Stack.status === Stack.Active)
            forceActiveFocus();
    }
    Keys.onReturnPressed: SimpleTextScreenJs.enterPressed()
    Keys.onEnterPressed: SimpleTextScreenJs.enterPressed()

    ColumnLayout {
        id: layout_Id
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            id: message_Id
            Layout.fillWidth: true
            textFormat: Text.RichText
            wrapMode: Text.WordWrap
            font.pixelSize: simpleTextScreen_Id.fontSize
            color: StyleSingleton.stackTextColor
            onImplicitHeightChanged: Qt.callLater(SimpleTextScreenJs.fitText)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            id: filler_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            onHeightChanged: Qt.callLater(SimpleTextScreenJs.fitText)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 5 * StyleSingleton.displayScale
            FlatButton {
                id: next_Id
                buttonText: qsTr("Next")
                visible: (simpleTextScreen_Id.buttonsToShow & StyleSingleton.buttonNext) !== 0
                onClicked: simpleTextScreen_Id.buttonClicked(StyleSingleton.buttonNext)
                Keys.onTabPressed: FocusChain.next(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
            }
            FlatButton {
                id: no_Id
                buttonText: qsTr("No")
                visible: (simpleTextScreen_Id.buttonsToShow & StyleSingleton.buttonNo) !== 0
                onClicked: simpleTextScreen_Id.buttonClicked(StyleSingleton.buttonNo)
                Keys.onTabPressed: FocusChain.next(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
            }
            FlatButton {
                id: yes_Id
                buttonText: qsTr("Yes")
                visible: (simpleTextScreen_Id.buttonsToShow & StyleSingleton.buttonYes) !== 0
                onClicked: simpleTextScreen_Id.buttonClicked(StyleSingleton.buttonYes)
                Keys.onTabPressed: FocusChain.next(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
            }
            FlatButton {
                id: close_Id
                buttonText: qsTr("Close")
                visible: (simpleTextScreen_Id.buttonsToShow & StyleSingleton.buttonClose) !== 0
                onClicked: simpleTextScreen_Id.buttonClicked(StyleSingleton.buttonClose)
                Keys.onTabPressed: FocusChain.next(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
            }
            FlatButton {
                id: ok_Id
                buttonText: qsTr("Ok")
                visible: (simpleTextScreen_Id.buttonsToShow & StyleSingleton.buttonOk) !== 0
                onClicked: simpleTextScreen_Id.buttonClicked(StyleSingleton.buttonOk)
                Keys.onTabPressed: FocusChain.next(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, simpleTextScreen_Id.focusChain(), simpleTextScreen_Id.menuButton)
            }
        }
    }
}
