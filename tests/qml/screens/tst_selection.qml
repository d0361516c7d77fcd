import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0

Item {
    width: 320
    height: 480

    ScreenHarness {
        name: "Selection"

        property var networks: [{ name: "Campus", desc: "Staff" }, { name: "Guest", desc: "Visitors" }]
        property var interfaces: [{ friendly: "Wireless card", os: "wlan0", type: 2 }]
        property var allInterfaces: [{ friendly: "Wireless card", os: "wlan0", type: 2 }, { friendly: "Wired port", os: "enp3s0", type: 1 }]

        function test_networkListTextsAndNext() {
            start({ networks: networks });
            var screen = show(901, "NetworkSelection");
            compare(screen.networkModel.count, 2);
            compare(screen.networkList.currentIndex, 0, "the first row is selected at once");
            verify(LibNrvWorkerApi.called("getAvailableNetworkConfigurations(false)"));
            screen.nextButton.clicked();
            compare(LibNrvWorkerApi.calls.slice(-2), ["setSelectedNetworkName(Campus)", "execute"]);
            settle();
            compare(top().objectName, "TransparentScreen");
            compare(main.loaderIcon.text, "Please wait...");
        }

        function test_networkChosenByClick() {
            start({ networks: networks });
            var screen = show(901, "NetworkSelection");
            var row = screen.networkList.listView.itemAtIndex(1);
            mouseClick(row);
            compare(screen.networkList.currentIndex, 1);
            verify(!screen.networkList.frameShown);
            screen.nextButton.clicked();
            verify(LibNrvWorkerApi.called("setSelectedNetworkName(Guest)"));
        }

        function test_networkFailuresEndOnTheOutcome_data() {
            return [
                { tag: "no list", options: { networks: null }, click: false },
                { tag: "name refused", options: { networks: [{ name: "Campus", desc: "" }], networkAccepted: false }, click: true }
            ];
        }
        function test_networkFailuresEndOnTheOutcome(data) {
            start(data.options);
            status(901);
            if (data.click) {
                top().nextButton.clicked();
                verify(!LibNrvWorkerApi.called("execute"));
            }
            settle();
            compare(top().objectName, "SuccessFailure");
            compare(top().messageText.text, "This program encountered an unexpected critical error.  Please save the log file and contact your support organization.");
        }

        function test_backIsNotOfferedWhileAStepRuns() {
            start({ networks: networks, interfaces: interfaces });
            status(901);
            var screen = show(1001, "InterfaceSelection");
            verify(screen.backButton.visible && screen.backButton.enabled);
            LibNrvWorkerApi.stepRunning = true;
            verify(!screen.backButton.enabled);
            LibNrvWorkerApi.stepRunning = false;
            verify(screen.backButton.enabled);
        }

        function test_interfaceScreenFirstHasNoBack() {
            start({ interfaces: interfaces });
            var screen = show(1001, "InterfaceSelection");
            verify(!screen.backButton.visible);
            verify(screen.showAllButton.visible && screen.nextButton.visible);
        }

        function test_showAllThenNextHandsTheOsName() {
            start({ networks: networks, interfaces: interfaces, allInterfaces: allInterfaces });
            status(901);
            var screen = show(1001, "InterfaceSelection");
            verify(screen.backButton.visible);
            compare(screen.interfaceModel.count, 1);
            screen.showAllButton.clicked();
            compare(screen.interfaceModel.count, 2);
            compare(screen.interfaceModel.get(1).interfaceName, "Wired port");
            screen.interfaceList.currentIndex = 1;
            screen.nextButton.clicked();
            compare(LibNrvWorkerApi.calls.slice(-2), ["setSelectedInterface(enp3s0)", "execute"]);
            compare(top().objectName, "InterfaceSelection", "no busy view: the screen stays until the next one");
        }

        function test_returnKeyActsAsNext() {
            start({ interfaces: interfaces });
            var screen = show(1001, "InterfaceSelection");
            screen.forceActiveFocus();
            keyClick(Qt.Key_Return);
            verify(LibNrvWorkerApi.called("setSelectedInterface(wlan0)"));
        }

        function test_interfaceFailures_data() {
            return [
                { tag: "no list", options: { interfaces: null }, click: false, code5: true },
                { tag: "refused", options: { interfaces: [{ friendly: "W", os: "wlan0", type: 2 }], interfaceAccepted: false }, click: true, code5: false }
            ];
        }
        function test_interfaceFailures(data) {
            start(data.options);
            status(1001);
            if (data.click)
                top().nextButton.clicked();
            settle();
            compare(top().objectName, "SuccessFailure");
            verify(top().messageText.text.indexOf(data.code5 ? "This device does not have the type of interface" : "unexpected critical error") !== -1);
        }

        // Back pops the screen and the one revealed re-enters its own phase; the worker's
        // answer for that phase then pushes nothing new.
        function test_backReentersThePhase_data() {
            return [
                { tag: "interfaces back to networks", first: 901, second: 1001, revealed: "NetworkSelection", phase: 900, again: 901 },
                { tag: "credentials back to interfaces", first: 1001, second: 301, revealed: "InterfaceSelection", phase: 1000, again: 1001 },
                { tag: "credentials back to the message", first: 201, second: 301, revealed: "NetworkAdminMessage", phase: 200, again: 201 },
                { tag: "message back to credentials", first: 301, second: 201, revealed: "CredentialsForm", phase: 300, again: 301 }
            ];
        }
        function test_backReentersThePhase(data) {
            start({ networks: networks, interfaces: interfaces, userMessage: "Hello", credentialForm: {} });
            status(data.first);
            status(data.second);
            var depth = stack().depth;
            verify(top().backButton.visible);
            var bubbles = main.progressBar.bubbleModel.count;
            LibNrvWorkerApi.calls = [];
            top().backButton.clicked();
            settle();
            compare(top().objectName, data.revealed);
            compare(stack().depth, depth - 1);
            compare(main.progressBar.bubbleModel.count, bubbles - 1);
            compare(LibNrvWorkerApi.calls, ["goBackToPhase(" + data.phase + ")", "execute"]);
            status(data.again);
            compare(stack().depth, depth - 1);
        }

        function test_keyboardOrderOnInterfaces() {
            start({ networks: networks, interfaces: interfaces });
            status(901);
            var screen = show(1001, "InterfaceSelection");
            screen.focusOnFirstWidget();
            verify(screen.interfaceList.frameShown);
            keyClick(Qt.Key_Tab);
            verify(screen.backButton.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(screen.showAllButton.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(screen.nextButton.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(main.menuButton.activeFocus);
            keyClick(Qt.Key_Backtab);
            verify(screen.nextButton.activeFocus, "Shift+Tab from the menu button lands on the last widget");
        }
    }
}
