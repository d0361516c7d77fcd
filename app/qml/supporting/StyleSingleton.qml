pragma Singleton
import QtQuick 2.0
import "StyleSingleton.js" as StyleScript

// The look of every screen, and the branding that changes it once a configuration is parsed.
Item {
    id: styleSingleton_Id

    // The window's display scale (the main row's `scale`), mirrored here so that screens and
    // widgets built anywhere read one value.
    property double displayScale: 1

    property string chosenBrandingPath: ""
    property string chosenSpinnerPath: ""
    property string chosenSpinnerHDPath: ""
    property string fixPath: "qrc:/images/fix.png"
    property string refreshPath: "qrc:/images/refresh.png"
    property string userPath: "qrc:/images/user.png"
    property string lockPath: "qrc:/images/lock.png"
    property string arrowPath: "qrc:/images/whiteArrow.png"

    property color chosenBackgroundColor
    property color chosenForegroundColor
    property color backgroundColor: "#607D8B"
    property color foregroundColor: "#FFFFFF"
    property color buttonHoverColor: "#8097A2"
    property color buttonPressColor: "#4D646F"

    property string sideBarBackgroundColor: "#424242"
    property string sideBarForegroundColor: "#373737"
    property string sideBarDivColor: "#212121"
    property string sideBarTextColor: "#FFFFFF"
    property string progressBarOuterCircleColor: "#424242"
    property string stackTextColor: "#000000"

    // Flags ORed together to choose the buttons of a message screen.
    readonly property int buttonNext: 0x1
    readonly property int buttonYes: 0x2
    readonly property int buttonNo: 0x4
    readonly property int buttonClose: 0x8
    readonly property int buttonOk: 0x10

    property alias backgroundAnimation: backgroundAnimation_Id
    property alias foregroundAnimation: foregroundAnimation_Id

    ColorAnimation {
        id: backgroundAnimation_Id
        target: styleSingleton_Id
        property: "backgroundColor"
        to: styleSingleton_Id.chosenBackgroundColor
        duration: 1500
        running: false
    }

    ColorAnimation {
        id: foregroundAnimation_Id
        target: styleSingleton_Id
        property: "foregroundColor"
        to: styleSingleton_Id.chosenForegroundColor
        duration: 1500
        running: false
    }

    function brandUi() {
        StyleScript.jsBrandUi();
    }

    function shadeColor(color, percent) {
        return StyleScript.shadeColor(color, percent);
    }
}
