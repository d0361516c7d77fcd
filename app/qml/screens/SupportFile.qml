import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "widgets"
import "javascript/SupportFile.js" as SupportFileJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// Has the worker write a support file to the desktop and shows how far it got.
Rectangle {
    id: supportFile_Id
    objectName: "SupportFile"
    color: "#FAFAFA"

    property alias mainText: mainText_Id
    property alias stepText: stepText_Id
    property alias okButton: ok_Id
    property alias spinner: spinner_Id
    property alias resultIcon: icon_Id
    readonly property var screenStack: Stack.view ? Stack.view : parent

    function focusOnFirstWidget() { if (ok_Id.visible) ok_Id.forceActiveFocus(); }
    function focusOnLastWidget() { focusOnFirstWidget(); }

    Component.onCompleted: SupportFileJs.init()
    Component.onDestruction: SupportFileJs.disconnectHandlers()

    AnimatedImage {
        id: spinner_Id
        readonly property bool highDensity: StyleSingleton.displayScale >= 2
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -mainText_Id.height
        source: highDensity ? "qrc:/images/blackSpinner_HD.gif" : "qrc:/images/blackSpinner.gif"
        width: sourceSize.width * (highDensity ? 0.125 : 0.25) * StyleSingleton.displayScale
        height: sourceSize.height * (highDensity ? 0.125 : 0.25) * StyleSingleton.displayScale
        playing: opacity > 0
    }

    Image {
        id: icon_Id
        anchors.centerIn: spinner_Id
        width: 32 * StyleSingleton.displayScale
        height: width
        fillMode: Image.PreserveAspectFit
        opacity: 0
    }

    Text {
        id: mainText_Id
        anchors.top: spinner_Id.bottom
        anchors.topMargin: 5 * StyleSingleton.displayScale
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 5 * StyleSingleton.displayScale
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        text: "Please wait\n  Generating a support file..."
        font.pixelSize: 12 * StyleSingleton.displayScale
        color: "black"
    }

    Text {
        id: stepText_Id
        anchors.top: mainText_Id.bottom
        anchors.topMargin: 15 * StyleSingleton.displayScale
        anchors.left: parent.left
        anchors.right: parent.right
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("No status available.")
        font.pixelSize: 10 * StyleSingleton.displayScale
        color: "black"
    }

    FlatButton {
        id: ok_Id
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5 * StyleSingleton.displayScale
        buttonText: qsTr("Ok")
        visible: false
        onClicked: SupportFileJs.okClicked()
        Keys.onTabPressed: ok_Id.forceActiveFocus()
        Keys.onBacktabPressed: ok_Id.forceActiveFocus()
    }

    states: [
        State {
            name: "success"
            PropertyChanges { target: spinner_Id; opacity: 0 }
            PropertyChanges { target: icon_Id; opacity: 1; source: "qrc:/images/greenCheckmark.png" }
        },
        State {
            name: "failure"
            PropertyChanges { target: spinner_Id; opacity: 0 }
            PropertyChanges { target: icon_Id; opacity: 1; source: "qrc:/images/redX.png" }
        }
    ]
    transitions: Transition {
        NumberAnimation { properties: "opacity"; duration: 500 }
    }
}
