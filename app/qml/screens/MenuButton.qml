import QtQuick 2.6
import Vantrel.StyleSingleton 1.0
import "widgets"
import "javascript/MenuButton.js" as MenuButtonJs

// Opens the side menu, or closes the overlay page that is open.
Rectangle {
    id: menuButton_Id

    // Set by the main window.
    property var mainRow: null
    property var sideBar: null
    property var activityStack: null
    property var screenStack: null
    property bool closeIconShown: false
    property alias menuIcon: menuIcon_Id
    property alias closeIcon: closeIconBox_Id

    function hideShowMenu() { MenuButtonJs.hideShowMenu(); }
    function activate() { MenuButtonJs.activate(); }

    width: closeIconShown ? closeIconBox_Id.width : menuIcon_Id.width
    height: closeIconShown ? closeIconBox_Id.height : menuIcon_Id.height
    color: activeFocus ? (String(StyleSingleton.foregroundColor) === "#000000" ? "white" : "black") : "transparent"
    activeFocusOnTab: true

    MenuIcon {
        id: menuIcon_Id
        width: 22 * StyleSingleton.displayScale
        height: width * 0.88
        visible: !menuButton_Id.closeIconShown
    }

    Item {
        id: closeIconBox_Id
        width: 23 * StyleSingleton.displayScale
        height: width
        visible: menuButton_Id.closeIconShown
        Image {
            anchors.centerIn: parent
            width: 21 * StyleSingleton.displayScale
            height: width
            source: StyleSingleton.arrowPath
            fillMode: Image.PreserveAspectFit
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: MenuButtonJs.activate()
    }

    Keys.onPressed: MenuButtonJs.keyPressed(event)

    Accessible.role: Accessible.Button
    Accessible.name: "Menu button."
    Accessible.description: "this button expands the support menu."
    Accessible.onPressAction: MenuButtonJs.hideShowMenu()
}
