import QtQuick 2.5
import QtQuick.Window 2.2

Window {
    visible: true
    width: 320
    height: 480
    title: "Vantrel"

    Text {
        anchors.centerIn: parent
        text: "Vantrel"
    }
}
