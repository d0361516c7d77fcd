import QtQuick 2.6
import QtQuick.Layouts 1.3
import Vantrel.StyleSingleton 1.0

// The band with the progress row above the busy view and the wizard's screens.
ColumnLayout {
    id: activities_Id

    property real bandHeight: 0
    property alias activityStack: activityStack_Id
    property alias progressBar: progressBar_Id
    property alias loaderIcon: loaderIcon_Id
    property alias band: band_Id

    spacing: 0

    Rectangle {
        id: band_Id
        Layout.fillWidth: true
        Layout.preferredHeight: activities_Id.bandHeight
        color: StyleSingleton.backgroundColor

        ProgressBarLayout {
            id: progressBar_Id
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true

        LoaderIcon {
            id: loaderIcon_Id
            anchors.fill: parent
        }

        ActivityStack {
            id: activityStack_Id
            anchors.fill: parent
            loaderIcon: loaderIcon_Id
            progressBar: progressBar_Id
            focus: true
        }
    }
}
