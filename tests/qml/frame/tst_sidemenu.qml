import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "qrc:///screens"

Item {
    id: root
    width: 480
    height: 720

    Component { id: fakeWindowComponent; FakeWindow {} }
    Component { id: mainWindowComponent; MainWindow {} }
    Component { id: barComponent; ProgressBarLayout { width: 320 } }

    TestCase {
        name: "SideMenu"
        when: windowShown

        property var main: null

        function start(windowWidth, physicalWidth) {
            LibNrvWorkerApi.reset();
            LibNrvWorkerApi.physicalWidth = physicalWidth;
            StyleSingleton.displayScale = 1;
            var win = createTemporaryObject(fakeWindowComponent, root, { width: windowWidth, height: 480 });
            main = createTemporaryObject(mainWindowComponent, root, { appWindow: win, width: windowWidth, height: 480, startOnCompleted: false });
            main.activityStack.slideDuration = 0;
            main.screenStack.slideDuration = 0;
            main.init();
        }

        function test_menuWidth_data() {
            return [
                { tag: "320 on a small display", window: 320, inches: 5, want: 320 / 1.5 },
                { tag: "320 on a large display", window: 320, inches: 13, want: 320 / 1.5 },
                { tag: "480 on a small display", window: 480, inches: 5, want: 320 },
                { tag: "480 on a large display", window: 480, inches: 13, want: 240 }
            ];
        }
        function test_menuWidth(data) {
            start(data.window, data.inches);
            fuzzyCompare(main.sideBar.width, data.want, 0.5);
            compare(Math.floor(main.sideBar.width), Math.floor(data.want));
        }

        function test_longEntryWidensTheMenu() {
            start(320, 13);
            var margin = main.sideBar.headSetIconLeftMargin;
            main.sideBar.aboutItem.barText = "A much longer translated entry text";
            main.sideBar.recomputeWidth();
            compare(main.sideBar.headSetIconLeftMargin, margin / 2);
            fuzzyCompare(main.sideBar.width, main.sideBar.helpDeskItem.textLeftMargin + 1.25 * main.sideBar.aboutItem.textWidth, 0.5);
        }

        function test_headerAndBandFollowTheMenuMetrics() {
            start(320, 5);
            verify(main.sideBar.sideBarItemHeight > 0);
            tryVerify(function() { return Math.abs(main.screenBase.header.height - main.sideBar.headerHeight) < 0.5; });
            tryVerify(function() { return Math.abs(main.screenBase.activities.band.height - 2 * main.sideBar.sideBarItemHeight) < 0.5; });
        }

        function test_menuOpensAndKeyboardSkipsDisabledEntries() {
            start(320, 5);
            var sideBar = main.sideBar;
            verify(!sideBar.helpDeskItem.enabled);
            compare(sideBar.helpDeskItem.children[0].opacity, 0.25);
            main.menuButton.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(main.state, "showSideBar");
            verify(sideBar.logItem.activeFocus, "help desk is disabled: the keyboard lands on Log");
            keyClick(Qt.Key_Up);
            verify(sideBar.aboutItem.activeFocus, "Up from Log rings past both disabled entries");
            keyClick(Qt.Key_Down);
            verify(sideBar.logItem.activeFocus);
            sideBar.setEntryEnabled("helpDesk", true);
            keyClick(Qt.Key_Up);
            verify(sideBar.helpDeskItem.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(main.menuButton.activeFocus);
            main.menuButton.hideShowMenu();
            compare(main.state, "hideSideBar");
        }

        function test_overlayPagesSwapTheMenuIcon() {
            start(320, 5);
            var button = main.menuButton;
            verify(!button.closeIconShown);
            main.screenStack.showAbout();
            tryVerify(function() { return !main.screenStack.busy; });
            compare(main.screenStack.currentItem.objectName, "About");
            verify(button.closeIconShown);
            var depth = main.screenStack.depth;
            main.screenStack.showAbout();
            compare(main.screenStack.depth, depth, "the page on top is not pushed again");
            button.activate();
            tryVerify(function() { return !main.screenStack.busy; });
            compare(main.screenStack.depth, 1);
            verify(!button.closeIconShown);
        }

        function test_supportFilePageHidesTheMenuButtonUntilClosed() {
            start(320, 5);
            main.sideBar.supportFileItem.barItemClicked();
            tryVerify(function() { return !main.screenStack.busy; });
            compare(main.screenStack.currentItem.objectName, "SupportFile");
            verify(!main.menuButton.visible);
            LibNrvWorkerApi.signalSupportGenerationFailed();
            main.screenStack.currentItem.okButton.clicked();
            tryVerify(function() { return !main.screenStack.busy; });
            verify(main.menuButton.visible);
            compare(main.screenStack.depth, 1);
        }

        function test_bubblesStepBackAndRenumber() {
            var bar = createTemporaryObject(barComponent, root);
            bar.nextBubbleState("a");
            bar.nextBubbleState("b");
            bar.nextBubbleState("c");
            var m = bar.bubbleModel;
            compare([m.get(2).activeState, m.get(1).activeState, m.get(0).activeState], ["success", "success", "current"]);
            bar.backButtonClicked();
            compare(m.count, 2);
            compare([m.get(1).stateNumber, m.get(1).activeState, m.get(0).stateNumber, m.get(0).activeState], [1, "success", 2, "current"]);
            bar.nextBubbleState("d");
            compare(m.get(0).stateNumber, 3);
            bar.setCurrentBubbleState("failure");
            compare(m.get(0).activeState, "failure");
            bar.clear();
            compare(m.count, 0);
            bar.nextBubbleState("e");
            compare(m.get(0).stateNumber, 1);
        }

        function test_narrowRowDropsTheOldestBubble() {
            var bar = createTemporaryObject(barComponent, root, { width: 150 });
            // 150 - 45 leaves room for two bubbles before the next one is added.
            for (var i = 0; i < 5; ++i)
                bar.nextBubbleState("step");
            var m = bar.bubbleModel;
            verify(m.count <= 4);
            compare(m.get(0).stateNumber, 5, "numbers keep counting");
            compare(m.get(m.count - 1).stateNumber, 5 - m.count + 1, "the oldest went first");
        }
    }
}
