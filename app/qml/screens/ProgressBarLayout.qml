import QtQuick 2.6
import Vantrel.StyleSingleton 1.0
import "widgets"
import "javascript/ProgressStepBar.js" as ProgressStepBarJs
import "/supporting/Logger.js" as Logger

// The numbered steps the user has passed, newest at the right.
Rectangle {
    id: progressBarLayout_Id

    // The menu button's left margin: the row keeps clear of it on both sides.
    property real sideMargin: 0
    property alias bubbleModel: bubbleModel_Id
    property alias bubbleList: bubbleList_Id
    readonly property real bubbleSize: 45 * StyleSingleton.displayScale
    readonly property real maximumRowWidth: width - 2 * sideMargin - bubbleSize

    function nextBubbleState(label) { ProgressStepBarJs.nextBubbleState(label); }
    function setCurrentBubbleState(state) { ProgressStepBarJs.setCurrentBubbleState(state); }
    function clear() { ProgressStepBarJs.clear(); }
    function backButtonClicked() { ProgressStepBarJs.backButtonClicked(); }
    function resizeProgressBar() { ProgressStepBarJs.resizeProgressBar(); }
    function steps() { return ProgressStepBarJs.steps; }

    color: "transparent"
    height: 40 * StyleSingleton.displayScale
    onWidthChanged: ProgressStepBarJs.resizeProgressBar()

    ListModel { id: bubbleModel_Id }

    ListView {
        id: bubbleList_Id
        readonly property real bubbleSize: progressBarLayout_Id.bubbleSize
        anchors.centerIn: parent
        height: bubbleSize
        width: contentWidth
        orientation: ListView.Horizontal
        layoutDirection: Qt.RightToLeft
        interactive: false
        model: bubbleModel_Id
        delegate: ProgressBubble {}

        add: Transition {
            NumberAnimation { properties: "opacity,scale"; from: 0; to: 1; duration: 500 }
        }
        displaced: Transition {
            NumberAnimation { properties: "x"; duration: 500; easing.type: Easing.OutBounce }
            NumberAnimation { properties: "opacity,scale"; to: 1; duration: 500 }
        }
        remove: Transition {
            NumberAnimation { properties: "opacity,scale"; to: 0; duration: 500 }
        }

        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Progress Bar"
    }
}
