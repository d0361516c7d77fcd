import QtQuick 2.6

// A scrolling text with the dashed keyboard-focus frame; the arrow and page keys flick it.
FocusScope {
    id: focusableTextScrollArea_Id

    property string text: ""
    property double fontPixelSize: 18
    property int textFormat: Text.AutoText
    property int wrapMode: Text.WordWrap
    property alias flickable: scrollArea_Id
    property alias textItem: scrollText_Id

    DottedRect {
        anchors.fill: parent
        color: "transparent"
        showLine: scrollArea_Id.activeFocus
    }

    Flickable {
        id: scrollArea_Id
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        focus: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: scrollText_Id.height

        Text {
            id: scrollText_Id
            width: scrollArea_Id.width
            text: focusableTextScrollArea_Id.text
            textFormat: focusableTextScrollArea_Id.textFormat
            wrapMode: focusableTextScrollArea_Id.wrapMode
            font.pixelSize: focusableTextScrollArea_Id.fontPixelSize
        }

        Keys.onPressed: {
            switch (event.key) {
            case Qt.Key_Up: scrollArea_Id.flick(0, 500); break;
            case Qt.Key_Down: scrollArea_Id.flick(0, -500); break;
            case Qt.Key_PageUp: scrollArea_Id.flick(0, 1200); event.accepted = true; break;
            case Qt.Key_PageDown: scrollArea_Id.flick(0, -1200); event.accepted = true; break;
            }
        }
    }
}
