import QtQuick 2.6
import QtQuick.Layouts 1.3
import Vantrel.StyleSingleton 1.0

// A flat, rounded button in the style colours; Enter, Return and Space press it as a click does.
Rectangle {
    id: flatButton_Id

    property string buttonText: ""
    property int fontPixelSize: 12 * StyleSingleton.displayScale

    signal clicked()

    radius: 5 * StyleSingleton.displayScale
    // A disabled button takes no input; it is faded so the user sees why.
    opacity: enabled ? 1.0 : 0.5
    Layout.fillWidth: true
    implicitWidth: buttonLabel_Id.implicitWidth + 10 * StyleSingleton.displayScale
    implicitHeight: buttonLabel_Id.implicitHeight + fontPixelSize
    state: "default"

    Text {
        id: buttonLabel_Id
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        text: flatButton_Id.buttonText
        font.bold: true
        font.pixelSize: flatButton_Id.fontPixelSize
        color: StyleSingleton.foregroundColor
        opacity: flatButton_Id.activeFocus ? 0.9 : 1.0
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    MouseArea {
        id: buttonMouse_Id
        anchors.fill: parent
        hoverEnabled: true
        onEntered: flatButton_Id.state = "hover"
        onExited: {
            if (!flatButton_Id.activeFocus)
                flatButton_Id.state = "default";
        }
        onPressed: flatButton_Id.state = "press"
        onReleased: flatButton_Id.state = containsMouse ? "hover" : (flatButton_Id.activeFocus ? "keyselect" : "default")
        onClicked: flatButton_Id.clicked()
    }

    onActiveFocusChanged: {
        if (activeFocus)
            state = buttonMouse_Id.containsMouse ? "hover" : "keyselect";
        else
            state = "default";
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return || event.key === Qt.Key_Space) {
            event.accepted = true;
            flatButton_Id.clicked();
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: buttonText
    Accessible.onPressAction: flatButton_Id.clicked()

    states: [
        State { name: "default"; PropertyChanges { target: flatButton_Id; color: StyleSingleton.backgroundColor } },
        State { name: "hover"; PropertyChanges { target: flatButton_Id; color: StyleSingleton.buttonHoverColor } },
        State { name: "press"; PropertyChanges { target: flatButton_Id; color: StyleSingleton.buttonPressColor } },
        State { name: "keyselect"; PropertyChanges { target: flatButton_Id; color: StyleSingleton.buttonHoverColor } }
    ]

    transitions: [
        Transition { to: "hover"; ColorAnimation { duration: 500 } },
        Transition { to: "default"; ColorAnimation { duration: 500 } }
    ]
}
