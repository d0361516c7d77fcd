import QtQuick 2.6
import Vantrel.StyleSingleton 1.0

// One entry of the side menu.
Rectangle {
    id: sideBarItem_Id

    property string barText: ""
    property real textLeftMargin: 0
    property int textFontPixelSize: 12 * StyleSingleton.displayScale
    property string bottomHighlight: StyleSingleton.sideBarDivColor
    readonly property real textWidth: barLabel_Id.implicitWidth
    readonly property bool containsMouse: itemMouse_Id.containsMouse
    // Where Tab and Shift+Tab go: the menu button.
    property var tabTarget: null

    signal barItemClicked()

    // Full with the mouse over an enabled entry, dimmed otherwise, faint while disabled.
    function highlightByState(mouseOver, isEnabled) {
        if (!isEnabled)
            return 0.25;
        return mouseOver ? 1.0 : 0.75;
    }

    color: activeFocus ? StyleSingleton.shadeColor(StyleSingleton.sideBarForegroundColor, 0.30) : StyleSingleton.sideBarForegroundColor

    Text {
        id: barLabel_Id
        anchors.left: parent.left
        anchors.leftMargin: sideBarItem_Id.textLeftMargin
        anchors.verticalCenter: parent.verticalCenter
        text: sideBarItem_Id.barText
        color: StyleSingleton.sideBarTextColor
        font.pixelSize: sideBarItem_Id.textFontPixelSize
        horizontalAlignment: Text.AlignLeft
        opacity: sideBarItem_Id.highlightByState(itemMouse_Id.containsMouse, sideBarItem_Id.enabled)
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1 * StyleSingleton.displayScale
        color: sideBarItem_Id.bottomHighlight
    }

    MouseArea {
        id: itemMouse_Id
        anchors.fill: parent
        hoverEnabled: true
        onClicked: sideBarItem_Id.barItemClicked()
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true;
            sideBarItem_Id.barItemClicked();
        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            event.accepted = true;
            if (sideBarItem_Id.tabTarget)
                sideBarItem_Id.tabTarget.forceActiveFocus();
        }
    }

    Accessible.role: Accessible.MenuItem
    Accessible.name: barText
    Accessible.onPressAction: sideBarItem_Id.barItemClicked()
}
