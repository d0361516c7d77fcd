import QtQuick 2.6
import "qrc:///screens"

Item {
    width: 320
    height: 480
    property alias view: view_Id
    UiLogger { id: view_Id; anchors.fill: parent }
}
