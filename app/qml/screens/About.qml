import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "widgets"
import "javascript/About.js" as AboutJs
import "/supporting/Utils.js" as Utils

// The product's version and its licence agreement.
Rectangle {
    id: about_Id
    objectName: "About"
    color: "white"

    property alias versionText: version_Id
    property alias websiteText: website_Id
    property alias eulaArea: eula_Id

    function focusOnFirstWidget() { eula_Id.forceActiveFocus(); }
    function focusOnLastWidget() { eula_Id.forceActiveFocus(); }

    Component.onCompleted: AboutJs.init()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: band_Id.implicitHeight + 5 * StyleSingleton.displayScale
            color: "#bdbdbd"
            Column {
                id: band_Id
                x: 5 * StyleSingleton.displayScale
                y: 5 * StyleSingleton.displayScale
                width: parent.width - 10 * StyleSingleton.displayScale
                spacing: 5 * StyleSingleton.displayScale
                Text { id: version_Id; width: parent.width; wrapMode: Text.WordWrap; font.pixelSize: 12 * StyleSingleton.displayScale; color: StyleSingleton.stackTextColor }
                Text { width: parent.width; wrapMode: Text.WordWrap; text: LibNrvWorkerApi.copyrightString(); font.pixelSize: 12 * StyleSingleton.displayScale; color: StyleSingleton.stackTextColor }
                Text { id: website_Id; width: parent.width; wrapMode: Text.WordWrap; text: qsTr("Product infomration and support available at %1").arg(LibNrvWorkerApi.websiteString()); font.pixelSize: 12 * StyleSingleton.displayScale; color: StyleSingleton.stackTextColor }
                Text { width: parent.width; wrapMode: Text.WordWrap; text: qsTr("End-User License Agreement"); font.pixelSize: 12 * StyleSingleton.displayScale; font.bold: true; color: StyleSingleton.stackTextColor }
            }
        }

        FocusableTextScrollArea {
            id: eula_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 5 * StyleSingleton.displayScale
            textFormat: Text.PlainText
            fontPixelSize: 12 * StyleSingleton.displayScale
        }
    }
}
