import QtQuick 2.6
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StatusEventValues 1.0
import Vantrel.SettingIds 1.0
import Vantrel.StyleSingleton 1.0
import "javascript/ActivityStack.js" as ActivityStackJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// The wizard's screens. Its script turns every status and error of the worker into the next
// screen.
StackView {
    id: activityStack_Id

    // Set by the main window: the side menu, the progress row, the busy view and the window.
    property var sideBar: null
    property var progressBar: null
    property var loaderIcon: null
    property var appWindow: null
    // Where the screens' Tab chains end.
    property var menuButton: null
    property int slideDuration: 500
    // Replaceable so that a test can observe the application being ended.
    property var quitApplication: function() { Qt.quit(); }

    initialItem: Qt.resolvedUrl("widgets/TransparentScreen.qml")

    function showSuccessOrFailureScreen(eventNum, eventString) { ActivityStackJs.showSuccessFailureScreen(eventNum, eventString); }
    function showPleaseWaitScreen(message) { ActivityStackJs.showConfigurationConnectionScreen(message); }
    function showSimpleTextScreen(text, callback) { ActivityStackJs.showSimpleTextScreen(text, callback); }
    function showSimpleTextScreenWithButtons(text, buttons, callback) { ActivityStackJs.showSimpleTextScreenWithButtons(text, buttons, callback); }
    function backClicked() { ActivityStackJs.backClicked(); }
    function popScreen() { activityStack_Id.pop(); }
    function clearProgressBar() { ActivityStackJs.clearProgressBar(); }
    function setCurrentBubbleState(state) { ActivityStackJs.setCurrentBubbleState(state); }
    function currentPhase() { return ActivityStackJs.mCurrentPhase; }
    function topObjectName() { return ActivityStackJs.topObjectName(); }
    function focusOnFirstWidget() {
        console.log("Focusing on the first widget. (" + (currentItem ? currentItem.objectName : "") + ")");
        if (currentItem && currentItem.focusOnFirstWidget)
            currentItem.focusOnFirstWidget();
    }
    function focusOnLastWidget() {
        console.log("Focusing on the last widget. (" + (currentItem ? currentItem.objectName : "") + ")");
        if (currentItem && currentItem.focusOnLastWidget)
            currentItem.focusOnLastWidget();
    }

    Component.onCompleted: ActivityStackJs.connectSignals()
    Component.onDestruction: ActivityStackJs.disconnectSignals()

    // The entering screen waits one stack height above while the leaving one slides up, then
    // slides down into place.
    delegate: StackViewDelegate {
        function transitionFinished(properties) {
            properties.exitItem.y = 0;
        }

        pushTransition: StackViewTransition {
            SequentialAnimation {
                PropertyAction { target: enterItem; property: "y"; value: -activityStack_Id.height }
                NumberAnimation { target: exitItem; property: "y"; from: 0; to: -activityStack_Id.height; duration: activityStack_Id.slideDuration; easing.type: Easing.Linear }
                NumberAnimation { target: enterItem; property: "y"; from: -activityStack_Id.height; to: 0; duration: activityStack_Id.slideDuration; easing.type: Easing.Linear }
            }
        }
        popTransition: StackViewTransition {
            PropertyAction { target: enterItem; property: "y"; value: 0 }
            NumberAnimation { target: exitItem; property: "y"; from: 0; to: -activityStack_Id.height; duration: activityStack_Id.slideDuration; easing.type: Easing.Linear }
        }
    }
}
