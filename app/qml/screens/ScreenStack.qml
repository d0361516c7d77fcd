import QtQuick 2.6
import QtQuick.Controls 1.4
import "javascript/ScreenStack.js" as ScreenStackJs
import "/supporting/Logger.js" as Logger

// The overlay pages opened from the side menu, drawn above the wizard's screens.
StackView {
    id: screenStack_Id

    property var menuButton: null
    property int slideDuration: 500

    function showHelpDeskInfo() { ScreenStackJs.showPage("qrc:///screens/HelpDeskInfo.qml", "HelpDeskInfo"); }
    function showAbout() { ScreenStackJs.showPage("qrc:///screens/About.qml", "About"); }
    function generateSupportFile() { ScreenStackJs.showPage("qrc:///screens/SupportFile.qml", "SupportFile"); }
    function showDeviceChanges() { ScreenStackJs.showPage("qrc:///screens/DeviceChanges.qml", "DeviceChanges"); }
    function closePage() { ScreenStackJs.closePage(); }
    function focusOnFirstWidget() {
        if (currentItem && currentItem.focusOnFirstWidget)
            currentItem.focusOnFirstWidget();
    }
    function focusOnLastWidget() {
        if (currentItem && currentItem.focusOnLastWidget)
            currentItem.focusOnLastWidget();
    }

    initialItem: Rectangle { color: "transparent" }
    onCurrentItemChanged: ScreenStackJs.updateMenuButton()

    delegate: StackViewDelegate {
        pushTransition: StackViewTransition {
            NumberAnimation { target: enterItem; property: "y"; from: -screenStack_Id.height; to: 0; duration: screenStack_Id.slideDuration; easing.type: Easing.Linear }
        }
        popTransition: StackViewTransition {
            NumberAnimation { target: exitItem; property: "y"; from: 0; to: -screenStack_Id.height; duration: screenStack_Id.slideDuration; easing.type: Easing.Linear }
        }
    }
}
