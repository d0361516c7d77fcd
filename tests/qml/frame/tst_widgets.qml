import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "qrc:///screens/widgets"

Item {
    id: root
    width: 320
    height: 480

    Component {
        id: listComponent
        FocusableListView {
            width: 200
            height: 150
            model: ListModel {
                ListElement { label: "zero" }
                ListElement { label: "one" }
                ListElement { label: "two" }
            }
            delegate: Rectangle {
                width: ListView.view.width
                height: 30
                color: ListView.isCurrentItem ? "blue" : "white"
                MouseArea { anchors.fill: parent; onClicked: parent.ListView.view.parent.selectByMouse(index) }
            }
        }
    }
    Component {
        id: longListComponent
        FocusableListView {
            width: 200
            height: 100
            model: 20
            delegate: Rectangle { width: ListView.view.width; height: 30 }
        }
    }
    Component { id: buttonComponent; FlatButton { width: 100; buttonText: "Go" } }
    Component { id: toastComponent; Toast {} }
    Component { id: managerComponent; Item { width: 320; height: 480; property alias manager: m; ToastManager { id: m } } }
    Component { id: dottedComponent; DottedRect { width: 3; height: 40 } }
    Component { id: sideBarItemComponent; SideBarItem { width: 200; height: 30; barText: "Show Log" } }
    Component { id: textAreaComponent; FocusableTextScrollArea { width: 200; height: 50; text: "line\n".repeat(40); fontPixelSize: 12 } }
    Component { id: otherFocus; Rectangle { width: 10; height: 10; focus: false } }

    SignalSpy { id: clickedSpy; signalName: "clicked" }
    SignalSpy { id: barSpy; signalName: "barItemClicked" }

    TestCase {
        name: "Widgets"
        when: windowShown

        function init() {
            LibNrvWorkerApi.reset();
            StyleSingleton.displayScale = 1;
        }

        function test_listFrameShowsForKeyboardFocusOnly() {
            var list = createTemporaryObject(listComponent, root);
            var other = createTemporaryObject(otherFocus, root);
            mouseClick(list, 50, 45);
            verify(list.listView.activeFocus);
            verify(!list.frameShown, "a click gives no frame");
            list.forceKeyboardFocus();
            verify(list.frameShown);
            other.forceActiveFocus();
            verify(!list.frameShown);
            list.listView.forceActiveFocus();
            verify(!list.frameShown, "the keyboard mark does not outlive the focus");
        }

        function test_arrowKeysAndClicksMoveTheSelection() {
            var list = createTemporaryObject(listComponent, root);
            list.forceKeyboardFocus();
            compare(list.currentIndex, 0);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(list.currentIndex, 2);
            compare(String(list.listView.currentItem.color), "#0000ff");
            mouseClick(list, 50, 15);
            compare(list.currentIndex, 0);
            compare(String(list.listView.currentItem.color), "#0000ff");
        }

        function test_pageAndEndKeys_data() {
            return [
                { tag: "page down, all rows fit", make: listComponent, key: Qt.Key_PageDown, want: 2 },
                { tag: "end", make: longListComponent, key: Qt.Key_End, want: 19 },
                { tag: "page down on a long list", make: longListComponent, key: Qt.Key_PageDown, want: 3 }
            ];
        }
        function test_pageAndEndKeys(data) {
            var list = createTemporaryObject(data.make, root);
            list.forceKeyboardFocus();
            keyClick(data.key);
            compare(list.currentIndex, data.want);
            keyClick(Qt.Key_Home);
            compare(list.currentIndex, 0);
        }

        function test_upDownCanScrollWithoutMovingTheSelection() {
            var list = createTemporaryObject(longListComponent, root, { upDownMovesContents: true });
            list.forceKeyboardFocus();
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(list.currentIndex, 0);
            verify(list.listView.contentY > 0);
        }

        function test_buttonKeysClick_data() {
            return [ { key: Qt.Key_Return }, { key: Qt.Key_Enter }, { key: Qt.Key_Space } ];
        }
        function test_buttonKeysClick(data) {
            var button = createTemporaryObject(buttonComponent, root);
            clickedSpy.clear();
            clickedSpy.target = button;
            button.forceActiveFocus();
            compare(button.state, "keyselect");
            keyClick(data.key);
            compare(clickedSpy.count, 1);
        }

        // A button the screen disables (Back while a step runs) looks disabled and answers
        // neither the mouse nor the keys; enabled again, it looks and works as before.
        function test_disabledButtonLooksDisabledAndDoesNothing() {
            var button = createTemporaryObject(buttonComponent, root, { enabled: false });
            clickedSpy.clear();
            clickedSpy.target = button;
            verify(button.opacity < 1.0, "faded while disabled");
            mouseClick(button);
            button.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(clickedSpy.count, 0);
            button.enabled = true;
            compare(button.opacity, 1.0);
            mouseClick(button);
            compare(clickedSpy.count, 1);
        }

        function test_buttonHeightFollowsItsText() {
            var button = createTemporaryObject(buttonComponent, root);
            var one = button.implicitHeight;
            button.buttonText = "A much longer label that has to wrap over several lines";
            verify(button.implicitHeight > one);
            StyleSingleton.displayScale = 2;
            compare(button.fontPixelSize, 24);
            compare(button.radius, 10);
        }

        function test_toastDisplayTime_data() {
            return [
                { tag: "short is stretched to both fades", duration: 100, want: 600 },
                { tag: "none gives the default", duration: undefined, want: 3000 },
                { tag: "long is kept", duration: 5000, want: 5000 }
            ];
        }
        function test_toastDisplayTime(data) {
            var toast = createTemporaryObject(toastComponent, root);
            compare(toast.displayTimeFor(data.duration), data.want);
        }

        function test_toastFadesInAndOut() {
            var toast = createTemporaryObject(toastComponent, root);
            toast.show("Saved", 1000);
            tryCompare(toast, "opacity", 0.9, 1000);
            tryCompare(toast, "opacity", 0, 1500);
        }

        function test_toastManagerStacksAndEachLeavesAlone() {
            var holder = createTemporaryObject(managerComponent, root);
            var first = holder.manager.show("one", 600);
            var second = holder.manager.show("two", 3000);
            wait(50);
            verify(second.y > first.y, "the second box is under the first");
            compare(holder.manager.children.length, 2);
            tryVerify(function() { return holder.manager.children.length === 1; }, 2000);
            compare(holder.manager.children[0].text, "two");
        }

        function test_dashesOfShortAndLongEdges() {
            var rect = createTemporaryObject(dottedComponent, root);
            compare(rect.dashesFor(0, 0, 3, 0).length, 1, "a 3-pixel edge still gets one dash");
            var longEdge = rect.dashesFor(0, 0, 100, 0);
            compare(longEdge.length, 6);
            fuzzyCompare(longEdge[0][2] - longEdge[0][0], 100 / 6 * 10 / 15, 0.001);
            rect.lineLength = 0;
            rect.spaceLength = 0;
            compare(rect.dashesFor(0, 0, 40, 0).length, 2, "no stipple falls back to 16 pixels");
        }

        function test_sideBarEntryOpacity_data() {
            return [
                { tag: "mouse over enabled", mouse: true, enabled: true, want: 1.0 },
                { tag: "enabled", mouse: false, enabled: true, want: 0.75 },
                { tag: "disabled", mouse: false, enabled: false, want: 0.25 },
                { tag: "mouse over disabled", mouse: true, enabled: false, want: 0.25 }
            ];
        }
        function test_sideBarEntryOpacity(data) {
            var item = createTemporaryObject(sideBarItemComponent, root);
            compare(item.highlightByState(data.mouse, data.enabled), data.want);
        }

        function test_sideBarEntryKeys() {
            var item = createTemporaryObject(sideBarItemComponent, root);
            var target = createTemporaryObject(otherFocus, root);
            item.tabTarget = target;
            barSpy.clear();
            barSpy.target = item;
            item.forceActiveFocus();
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(barSpy.count, 2);
            keyClick(Qt.Key_Tab);
            verify(target.activeFocus);
        }

        function test_textAreaPageKeysScroll() {
            var area = createTemporaryObject(textAreaComponent, root);
            area.flickable.forceActiveFocus();
            keyClick(Qt.Key_PageDown);
            tryVerify(function() { return area.flickable.contentY > 0; });
        }
    }
}
