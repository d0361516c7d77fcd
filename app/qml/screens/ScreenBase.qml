import QtQuick 2.6
import QtQuick.Layouts 1.3

// The header above the wizard's screens, with the overlay pages drawn over those screens.
ColumnLayout {
    id: screenBase_Id

    property real headerHeight: 0
    property real bandHeight: 0
    property alias header: upperField_Id
    property alias menuButton: upperField_Id.menuButton
    property alias activities: activities_Id
    property alias activityStack: activities_Id.activityStack
    property alias progressBar: activities_Id.progressBar
    property alias loaderIcon: activities_Id.loaderIcon
    property alias screenStack: screenStack_Id

    spacing: 0

    ActivityUpperField {
        id: upperField_Id
        Layout.fillWidth: true
        Layout.preferredHeight: screenBase_Id.headerHeight
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        Activities {
            id: activities_Id
            anchors.fill: parent
            bandHeight: screenBase_Id.bandHeight
        }

        ScreenStack {
            id: screenStack_Id
            anchors.fill: parent
            menuButton: upperField_Id.menuButton
        }
    }
}
