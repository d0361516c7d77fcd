import QtQuick 2.6
import QtQuick.Layouts 1.3
import Vantrel.StyleSingleton 1.0
import "javascript/MainWindow.js" as MainWindowJs
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StatusEventValues 1.0
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// The side menu, kept left of the row's own left edge, and the screens filling the row.
// Showing the menu shifts the whole row right by the menu's width.
Item {
    id: mainWindow_Id

    // The display scale: every size on every screen is a design value times this.
    property double scale: 1
    property var appWindow: null
    property alias sideBar: sideBar_Id
    property alias screenBase: screenBase_Id
    property alias activityStack: screenBase_Id.activityStack
    property alias screenStack: screenBase_Id.screenStack
    property alias progressBar: screenBase_Id.progressBar
    property alias loaderIcon: screenBase_Id.loaderIcon
    property alias menuButton: screenBase_Id.menuButton
    // Set to false by tests that drive the start-up themselves.
    property bool startOnCompleted: true

    function init() { MainWindowJs.init(); }

    onScaleChanged: StyleSingleton.displayScale = scale
    state: "hideSideBar"

    SideBar {
        id: sideBar_Id
        x: -width
        height: mainWindow_Id.height
        mainRow: mainWindow_Id
        appWindow: mainWindow_Id.appWindow
        menuButton: screenBase_Id.menuButton
        activityStack: screenBase_Id.activityStack
        screenStack: screenBase_Id.screenStack
    }

    ScreenBase {
        id: screenBase_Id
        width: mainWindow_Id.width
        height: mainWindow_Id.height
        headerHeight: Math.round(sideBar_Id.headerHeight)
        bandHeight: Math.round(2 * sideBar_Id.sideBarItemHeight)
    }

    Binding { target: screenBase_Id.menuButton; property: "mainRow"; value: mainWindow_Id }
    Binding { target: screenBase_Id.menuButton; property: "sideBar"; value: sideBar_Id }
    Binding { target: screenBase_Id.menuButton; property: "activityStack"; value: screenBase_Id.activityStack }
    Binding { target: screenBase_Id.menuButton; property: "screenStack"; value: screenBase_Id.screenStack }
    Binding { target: screenBase_Id.activityStack; property: "sideBar"; value: sideBar_Id }
    Binding { target: screenBase_Id.activityStack; property: "appWindow"; value: mainWindow_Id.appWindow }
    Binding { target: screenBase_Id.activityStack; property: "menuButton"; value: screenBase_Id.menuButton }
    Binding { target: screenBase_Id.progressBar; property: "sideMargin"; value: screenBase_Id.menuButton.anchors.leftMargin }

    states: [
        State { name: "hideSideBar"; PropertyChanges { target: mainWindow_Id; x: 0 } },
        State { name: "showSideBar"; PropertyChanges { target: mainWindow_Id; x: sideBar_Id.width } }
    ]
    transitions: Transition {
        NumberAnimation { properties: "x"; duration: 500; easing.type: Easing.Linear }
    }

    // From the event loop, once every item (the activity stack's status handlers among them)
    // is complete and the window has been shown.
    Component.onCompleted: {
        if (startOnCompleted)
            Utils.executeQueuedIfPossible(mainWindow_Id, MainWindowJs.init);
    }
}
