import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StatusEventValues 1.0
import Vantrel.StyleSingleton 1.0
import "qrc:///screens"

Item {
    id: root
    width: 320
    height: 480

    Component { id: fakeWindowComponent; FakeWindow {} }
    Component { id: mainWindowComponent; MainWindow { width: 320; height: 480 } }

    TestCase {
        id: testCase
        name: "Routing"
        when: windowShown

        property var main: null
        property var appWindow: null
        property bool quitCalled: false

        function stack() { return main.activityStack; }
        function top() { return stack().currentItem; }
        function bubbles() { return main.progressBar.bubbleModel; }

        function start(options) {
            LibNrvWorkerApi.reset();
            StyleSingleton.displayScale = 1;
            for (var key in options || {})
                LibNrvWorkerApi[key] = options[key];
            quitCalled = false;
            appWindow = createTemporaryObject(fakeWindowComponent, root);
            main = createTemporaryObject(mainWindowComponent, root, { appWindow: appWindow, startOnCompleted: false });
            main.activityStack.slideDuration = 0;
            main.screenStack.slideDuration = 0;
            main.activityStack.quitApplication = function() { testCase.quitCalled = true; };
            main.init();
        }

        // Waits until every queued push has been made and the stack is at rest.
        function settle() {
            wait(0);
            tryVerify(function() { return !stack().busy && stack().topObjectName() === (top() ? top().objectName : ""); });
            wait(0);
        }

        function status(code) { LibNrvWorkerApi.signalStatusUpdate(code); }

        function test_startupRunsTheWorkerAfterTheCommandLine() {
            start();
            compare(LibNrvWorkerApi.calls, ["createWorkerThread", "parseCommandLineParameters", "execute"]);
            compare(main.loaderIcon.text, "Loading Configuration . . .");
            compare(top().objectName, "TransparentScreen");
        }

        function test_scaleRules_data() {
            return [
                { tag: "dense small screen", reported: 3.5, height: 4, scale: 2.8, width: 896, windowHeight: 1344 },
                { tag: "dense large screen", reported: 3.5, height: 9, scale: 3.5, width: 1120, windowHeight: 1680 },
                { tag: "below one", reported: 0.8, height: 5, scale: 1, width: 320, windowHeight: 480 },
                { tag: "one", reported: 1, height: 5, scale: 1, width: 320, windowHeight: 480 },
                { tag: "one and a half", reported: 1.5, height: 5, scale: 1.5, width: 480, windowHeight: 720 }
            ];
        }
        function test_scaleRules(data) {
            start({ scaleValue: data.reported, physicalHeight: data.height });
            fuzzyCompare(main.scale, data.scale, 0.0001);
            fuzzyCompare(StyleSingleton.displayScale, data.scale, 0.0001);
            fuzzyCompare(appWindow.width, data.width, 0.01);
            fuzzyCompare(appWindow.height, data.windowHeight, 0.01);
        }

        function test_invalidCommandLineShowsCloseAndRunsNoStep() {
            start({ commandLineOk: false });
            settle();
            compare(top().objectName, "SimpleTextScreen");
            compare(top().messageText.text, "Invalid command line parameter data was provided to this application.  The application will now close.");
            verify(top().closeButton.visible);
            verify(!top().nextButton.visible && !top().okButton.visible && !top().yesButton.visible && !top().noButton.visible);
            verify(!LibNrvWorkerApi.called("execute"));
            top().closeButton.clicked();
            verify(quitCalled);
            verify(!LibNrvWorkerApi.called("execute"));
        }

        function test_networkSelectionTwiceGivesOneScreenAndOneBubble() {
            start({ networks: [{ name: "Campus", desc: "Staff and students" }] });
            status(100);
            status(900);
            status(901);
            status(901);
            settle();
            compare(stack().depth, 2);
            compare(top().objectName, "NetworkSelection");
            compare(bubbles().count, 1);
            compare(main.loaderIcon.text, "");
        }

        function test_parsedConfigurationEnablesHelpDeskAndAddsABubble() {
            start();
            verify(!main.sideBar.helpDeskItem.enabled);
            verify(!main.sideBar.deviceChangesItem.enabled);
            status(103);
            verify(main.sideBar.helpDeskItem.enabled);
            compare(bubbles().count, 1);
            status(1000);
            verify(main.sideBar.deviceChangesItem.enabled);
            compare(main.activityStack.currentPhase(), 1000);
        }

        function test_configuringPushesOneBusyViewWithTwoBubbles() {
            start();
            status(400);
            status(500);
            settle();
            compare(stack().depth, 1, "the first transparent item already lets the busy view show");
            compare(top().objectName, "TransparentScreen");
            compare(main.loaderIcon.text, "Configuring this device. . .");
            compare(bubbles().count, 2);
            verify(!main.sideBar.startOverItem.enabled);
            compare(main.activityStack.currentPhase(), 500);
            status(600);
            compare(main.loaderIcon.text, "Attempting to connect to the network. . .");
            verify(!main.sideBar.startOverItem.enabled);
            status(700);
            compare(main.loaderIcon.text, "Validating the connection. . .");
            verify(main.sideBar.startOverItem.enabled);
        }

        function test_busyViewOverAScreenIsPushedOnce() {
            start({ credentialForm: {} });
            status(301);
            settle();
            compare(top().objectName, "CredentialsForm");
            status(400);
            status(500);
            settle();
            compare(stack().depth, 3);
            compare(top().objectName, "TransparentScreen");
            compare(bubbles().count, 3);
        }

        function test_fixScreenOnTopIsNotPushedAgain() {
            start({ toFix: [{ SettingId: 80020, SettingIndex: 0, IncorrectText: "Clock is wrong", IsRequired: true, HelpLink: "", CanBeAutoFixed: true }] });
            status(501);
            settle();
            compare(top().objectName, "FixSettings");
            LibNrvWorkerApi.signalToFixRefreshed();
            var depth = stack().depth;
            var bubbleCount = bubbles().count;
            top().fixClicked();
            compare(top().titleText.text, "Please wait. Attempting to fix...");
            verify(!top().fixButton.enabled);
            status(501);
            settle();
            compare(stack().depth, depth);
            compare(bubbles().count, bubbleCount);
            tryCompare(top().titleText, "text", "You may skip with 'x' and get more information with '?' whenever displayed.\nThe following settings need to be addressed:", 2000);
            verify(top().fixButton.enabled && top().refreshButton.enabled);
        }

        function test_tamperedConfigurationAsks_data() {
            return [
                { tag: "yes goes on", yes: true },
                { tag: "no ends the program", yes: false }
            ];
        }
        function test_tamperedConfigurationAsks(data) {
            start();
            status(103);
            var before = LibNrvWorkerApi.count("execute");
            status(105);
            compare(bubbles().get(0).activeState, "failure");
            settle();
            compare(top().objectName, "SimpleTextScreen");
            compare(top().messageText.text, "The configuration file has been tampered with.  Would you like to continue anyway?");
            verify(top().yesButton.visible && top().noButton.visible && !top().nextButton.visible);
            if (data.yes) {
                top().yesButton.clicked();
                compare(LibNrvWorkerApi.count("execute"), before + 1);
                compare(bubbles().get(0).activeState, "current");
                verify(!quitCalled);
            } else {
                top().noButton.clicked();
                verify(quitCalled);
                compare(LibNrvWorkerApi.count("execute"), before);
            }
            settle();
            compare(top().objectName, "TransparentScreen", "the prompt leaves before its answer is acted on");
        }

        function test_restartConfigurationClearsBubblesAndRuns() {
            start();
            status(103);
            var before = LibNrvWorkerApi.count("execute");
            status(110);
            compare(bubbles().count, 0);
            compare(LibNrvWorkerApi.count("execute"), before + 1);
        }

        function test_changesAvailableRunsTheNextStep() {
            start();
            var before = LibNrvWorkerApi.count("execute");
            status(202);
            compare(LibNrvWorkerApi.count("execute"), before + 1);
        }

        function test_successMarksTheBubbleAndShowsTheOutcome_data() {
            return [
                { tag: "connected", code: 1200 },
                { tag: "configured", code: 1201 }
            ];
        }
        function test_successMarksTheBubbleAndShowsTheOutcome(data) {
            start();
            status(103);
            status(500);
            status(data.code);
            compare(bubbles().get(0).activeState, "success");
            verify(main.sideBar.startOverItem.enabled);
            settle();
            compare(top().objectName, "SuccessFailure");
        }

        function test_terminatingSuccessClosesTheWindowAndStopsTheWorker() {
            start();
            status(1202);
            verify(appWindow.closed);
            settle();
            compare(top().objectName, "TransparentScreen");
            verify(!LibNrvWorkerApi.called("shutdownThread"));
            main.destroy();
            tryVerify(function() { return LibNrvWorkerApi.called("shutdownThread"); });
            main = null;
        }

        function test_errorsShowTheOutcomeWithThePhase() {
            start();
            status(600);
            LibNrvWorkerApi.signalError(7);
            settle();
            compare(top().objectName, "SuccessFailure");
            compare(top().phaseToReturnTo(), 700);
            verify(LibNrvWorkerApi.logged("Got an error code : 7"));
            verify(LibNrvWorkerApi.logged("Current phase : 600"));
        }

        function test_statusErrorIsDroppedSilently() {
            start();
            LibNrvWorkerApi.logLines = [];
            LibNrvWorkerApi.signalError(4192);
            settle();
            compare(top().objectName, "TransparentScreen");
            compare(LibNrvWorkerApi.logLines.length, 0);
        }

        function test_statusWithTextShowsItsText() {
            start();
            LibNrvWorkerApi.signalStatusUpdateLong(4176, "Enrolment server says no.");
            settle();
            compare(top().objectName, "SuccessFailure");
            compare(top().messageText.text, "Enrolment server says no.");
        }

        function test_userIntervention_data() {
            return [
                { tag: "process state", data: { SettingId: 80004, ActivityRequiredDisplayText: "Install it", IsRequired: true, HelpLink: "" }, screen: "AdditionalSoftware" },
                { tag: "installed application", data: { SettingId: 80025, ActivityRequiredDisplayText: "Install it", IsRequired: false, HelpLink: "http://x" }, screen: "AdditionalSoftware" },
                { tag: "no screen for the setting", data: { SettingId: 40034 }, screen: "SuccessFailure" },
                { tag: "no data", data: null, screen: "SuccessFailure" }
            ];
        }
        function test_userIntervention(data) {
            start({ userIntervention: data.data });
            status(506);
            settle();
            compare(top().objectName, data.screen);
            if (data.screen === "SuccessFailure")
                compare(top().messageText.text, "This program encountered an unexpected critical error.  Please save the log file and contact your support organization.");
        }

        function test_macRandomizationNoticeRunsTheNextStep() {
            start();
            status(530);
            settle();
            compare(top().objectName, "SimpleTextScreen");
            verify(top().messageText.text.indexOf("Ubuntu 17.04 configures NetworkManager") === 0);
            var before = LibNrvWorkerApi.count("execute");
            top().nextButton.clicked();
            compare(LibNrvWorkerApi.count("execute"), before + 1);
        }

        function test_unlistedStatusChangesNothing() {
            start();
            status(1503);
            status(502);
            settle();
            compare(stack().depth, 1);
            compare(main.loaderIcon.text, "Loading Configuration . . .");
        }

        function test_startOverClearsBubblesAndRunsAgain() {
            start({ networks: [{ name: "Campus", desc: "" }] });
            status(103);
            status(901);
            settle();
            main.state = "showSideBar";
            main.sideBar.startOverItem.barItemClicked();
            compare(main.state, "hideSideBar");
            compare(bubbles().count, 0);
            var calls = LibNrvWorkerApi.calls;
            compare(calls.slice(calls.length - 2), ["startOver", "execute"]);
        }

        // Start Over changes the session: it is offered only while the worker waits for the user,
        // whatever the phase, start-up and post-connect included.
        function test_startOverIsNeverOfferedWhileAStepRuns() {
            start();
            verify(main.sideBar.startOverItem.enabled);
            LibNrvWorkerApi.stepRunning = true;
            verify(!main.sideBar.startOverItem.enabled, "start-up");
            status(700);
            verify(!main.sideBar.startOverItem.enabled, "post-connect");
            LibNrvWorkerApi.stepRunning = false;
            verify(main.sideBar.startOverItem.enabled);
            status(500);
            verify(!main.sideBar.startOverItem.enabled, "configuring keeps it away on its own");
        }

        function test_aRefusedStartOverRunsNothing() {
            start({ networks: [{ name: "Campus", desc: "" }], startOverAccepted: false });
            status(103);
            status(901);
            settle();
            var bubbleCount = bubbles().count;
            var executed = LibNrvWorkerApi.count("execute");
            main.sideBar.startOverItem.barItemClicked();
            verify(LibNrvWorkerApi.called("startOver"));
            compare(LibNrvWorkerApi.count("execute"), executed);
            compare(bubbles().count, bubbleCount);
        }

        function test_backFromInterfacesOverABusyViewReentersNetworkSelection() {
            start({ networks: [{ name: "Campus", desc: "" }], interfaces: [{ friendly: "Wired", os: "eth0", type: 1 }] });
            status(901);
            settle();
            top().nextButton.clicked();
            settle();
            compare(top().objectName, "TransparentScreen");
            status(1001);
            settle();
            compare(top().objectName, "InterfaceSelection");
            verify(top().backButton.visible);
            compare(bubbles().count, 2);
            LibNrvWorkerApi.calls = [];
            top().backButton.clicked();
            settle();
            compare(top().objectName, "NetworkSelection");
            compare(stack().depth, 2);
            compare(bubbles().count, 1);
            compare(bubbles().get(0).activeState, "current");
            compare(LibNrvWorkerApi.calls, ["goBackToPhase(900)", "execute"]);
            status(901);
            settle();
            compare(stack().depth, 2, "the worker's 901 after re-entry pushes nothing");
        }
    }
}
