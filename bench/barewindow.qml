import QtQuick 2.6
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import QtQuick.Layouts 1.3
import QtQuick.Dialogs 1.2
import QtQuick.Window 2.2
import QtQml 2.2

ApplicationWindow {
    visible: true
    width: 320
    height: 480
    title: "Bare window"

    Label {
        anchors.centerIn: parent
        text: "Bare window"
    }
}
