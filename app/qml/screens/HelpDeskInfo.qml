import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "javascript/HelpDeskInfo.js" as HelpDeskInfoJs

// The help desk's contact details from the configuration.
Rectangle {
    id: helpDeskInfo_Id
    objectName: "HelpDeskInfo"
    color: "#FAFAFA"

    property alias nameValue: name_Id
    property alias phoneValue: phone_Id
    property alias emailValue: email_Id
    property alias imValue: im_Id
    property alias urlValue: url_Id
    property alias messageValue: message_Id
    readonly property var screenStack: Stack.view ? Stack.view : parent

    // Nothing here takes the focus: both ends of the Tab chain are the menu button.
    function focusOnFirstWidget() { if (screenStack && screenStack.menuButton) screenStack.menuButton.forceActiveFocus(); }
    function focusOnLastWidget() { focusOnFirstWidget(); }

    Component.onCompleted: HelpDeskInfoJs.init()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            Layout.fillWidth: true
            text: qsTr("Helpdesk Information")
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16 * StyleSingleton.displayScale
            color: "black"
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1 * StyleSingleton.displayScale
            color: "#E0E0E0"
        }
        Text {
            text: qsTr("Helpdesk Message:")
            font.pixelSize: 12 * StyleSingleton.displayScale
            color: "black"
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "#E0E0E0"
            clip: true
            Text {
                id: message_Id
                anchors.fill: parent
                anchors.margins: 5 * StyleSingleton.displayScale
                wrapMode: Text.WordWrap
                font.pixelSize: 12 * StyleSingleton.displayScale
                color: "black"
            }
        }
        Text {
            text: qsTr("Helpdesk Contact Information:")
            font.pixelSize: 12 * StyleSingleton.displayScale
            color: "black"
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 0
            rowSpacing: 2 * StyleSingleton.displayScale
            Text { Layout.alignment: Qt.AlignRight | Qt.AlignTop; text: qsTr("Name : "); font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { id: name_Id; Layout.fillWidth: true; wrapMode: Text.WrapAnywhere; font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { Layout.alignment: Qt.AlignRight | Qt.AlignTop; text: qsTr("Phone : "); font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { id: phone_Id; Layout.fillWidth: true; wrapMode: Text.WrapAnywhere; font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { Layout.alignment: Qt.AlignRight | Qt.AlignTop; text: qsTr("E-mail : "); font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { id: email_Id; Layout.fillWidth: true; wrapMode: Text.WrapAnywhere; font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { Layout.alignment: Qt.AlignRight | Qt.AlignTop; text: qsTr("IM : "); font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { id: im_Id; Layout.fillWidth: true; wrapMode: Text.WrapAnywhere; font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { Layout.alignment: Qt.AlignRight | Qt.AlignTop; text: qsTr("URL : "); font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
            Text { id: url_Id; Layout.fillWidth: true; wrapMode: Text.WrapAnywhere; font.pixelSize: 12 * StyleSingleton.displayScale; color: "black" }
        }
    }
}
