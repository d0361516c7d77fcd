import QtQuick 2.6
import Vantrel.StyleSingleton 1.0

// One numbered step of the progress row: "current" shows the number, "success" a check mark,
// "failure" a cross.
Rectangle {
    id: progressBubble_Id

    readonly property real bubbleSize: ListView.view ? ListView.view.bubbleSize : 45 * StyleSingleton.displayScale
    readonly property real ringSize: bubbleSize / 1.1
    property string bubbleState: activeState

    width: bubbleSize
    height: bubbleSize
    color: "transparent"
    state: bubbleState

    Rectangle {
        id: ring_Id
        anchors.centerIn: parent
        width: progressBubble_Id.ringSize
        height: width
        radius: width / 2
        color: "transparent"
        border.width: width / 10
        border.color: StyleSingleton.progressBarOuterCircleColor

        Text {
            id: stepNumber_Id
            anchors.centerIn: parent
            text: stateNumber
            font.bold: true
            font.pixelSize: 16 * StyleSingleton.displayScale
            color: StyleSingleton.foregroundColor
        }
    }

    Rectangle {
        id: fill_Id
        anchors.centerIn: parent
        width: ring_Id.width - 2 * ring_Id.border.width
        height: width
        radius: width / 2
        color: "transparent"

        Image {
            id: checkMark_Id
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 1 * StyleSingleton.displayScale
            anchors.horizontalCenterOffset: -1 * StyleSingleton.displayScale
            width: fill_Id.width * 0.65
            height: width
            source: "qrc:/images/greenCheckmark.png"
            fillMode: Image.PreserveAspectFit
            opacity: 0
            scale: 0
        }

        Image {
            id: cross_Id
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 1 * StyleSingleton.displayScale
            width: fill_Id.width * 0.6
            height: width
            source: "qrc:/images/redX.png"
            fillMode: Image.PreserveAspectFit
            opacity: 0
            scale: 0
        }
    }

    states: [
        State {
            name: "current"
            PropertyChanges { target: stepNumber_Id; opacity: 1 }
        },
        State {
            name: "success"
            PropertyChanges { target: fill_Id; color: "white" }
            PropertyChanges { target: stepNumber_Id; opacity: 0 }
            PropertyChanges { target: checkMark_Id; opacity: 1; scale: 1 }
        },
        State {
            name: "failure"
            PropertyChanges { target: fill_Id; color: "white" }
            PropertyChanges { target: stepNumber_Id; opacity: 0 }
            PropertyChanges { target: cross_Id; opacity: 1; scale: 1 }
        }
    ]

    transitions: Transition {
        NumberAnimation { properties: "opacity,scale"; duration: 500 }
        ColorAnimation { duration: 500 }
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Step %1, %2").arg(stateNumber).arg(activeState)
}
