import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import Vantrel.HelperUtils 1.0
import "qrc:///screens"
import "qrc:///supporting/Logger.js" as Logger

Item {
    id: root
    width: 320
    height: 480

    Component { id: fakeWindowComponent; FakeWindow {} }
    Component { id: mainWindowComponent; MainWindow { width: 320; height: 480 } }
    Component { id: loggerComponent; UiLogger { width: 320; height: 480 } }
    HelperUtils { id: helper }

    TestCase {
        name: "RealWorker"
        when: windowShown

        property var main: null
        property var statuses: []

        function stack() { return main.activityStack; }

        function initTestCase() {
            // Kept for the whole case: destroying the window stops the worker thread.
            var win = fakeWindowComponent.createObject(root);
            LibNrvWorkerApi.signalStatusUpdate.connect(function(code) { statuses.push(code); });
            main = mainWindowComponent.createObject(root, { appWindow: win });
            main.activityStack.slideDuration = 0;
            main.screenStack.slideDuration = 0;
        }

        // The window's own start-up script runs the worker's start-up phase, which finds,
        // verifies and reads the configuration and goes on to network selection.
        function test_1_startupReachesNetworkSelection() {
            tryVerify(function() { return statuses.indexOf(900) !== -1; }, 20000);
            compare(statuses[0], 100);
            verify(statuses.indexOf(103) !== -1 && statuses.indexOf(103) < statuses.indexOf(900), statuses);
            verify(main.sideBar.helpDeskItem.enabled);
            tryVerify(function() {
                var top = stack().currentItem;
                return top && (top.objectName === "NetworkSelection" || top.objectName === "SuccessFailure");
            }, 20000);
            var screen = stack().currentItem;
            compare(screen.objectName, "NetworkSelection");
            compare(screen.networkModel.count, 2);
            compare(screen.networkModel.get(0).networkName, "Campus Wi-Fi");
            compare(screen.networkModel.get(0).networkDesc, "Staff and students");
            compare(screen.networkModel.get(1).networkName, "Guest");
            compare(main.progressBar.bubbleModel.count, 2, "configuration parsed, then network selection");
        }

        function test_2_supportFileIsWrittenThroughTheWorker() {
            var path = nrvHome + "/Desktop/Vantrel-Support.txt";
            main.screenStack.generateSupportFile();
            tryVerify(function() { return !main.screenStack.busy; });
            var page = main.screenStack.currentItem;
            compare(page.objectName, "SupportFile");
            tryVerify(function() { return page.state !== ""; }, 120000);
            compare(page.state, "success");
            verify(page.okButton.visible);
            compare(page.mainText.text, "The support file has been created.\n It is stored on your device as a file named\n '" + path + "'.");
            verify(helper.fileExists(path));
            page.okButton.clicked();
            tryVerify(function() { return !main.screenStack.busy && main.screenStack.depth === 1; });
            verify(main.menuButton.visible);
        }

        function test_3_logViewShowsTheMaskedLog() {
            LibNrvWorkerApi.setEnrollmentSystemTokens("Enrollment-4f1c2d7e", "TOKEN-9a8b7c6d");
            var view = createTemporaryObject(loggerComponent, root);
            verify(view.logModel.count > 0, "the lines written so far are shown");
            Logger.logInfo("Enrolling with Enrollment-4f1c2d7e and TOKEN-9a8b7c6d");
            tryVerify(function() {
                for (var i = 0; i < view.logModel.count; ++i) {
                    if (view.logModel.get(i).line.indexOf("[UI] Enrolling with") !== -1)
                        return true;
                }
                return false;
            }, 10000);
            for (var i = 0; i < view.logModel.count; ++i) {
                var line = view.logModel.get(i).line;
                verify(line.indexOf("4f1c2d7e") === -1, line);
                verify(line.indexOf("9a8b7c6d") === -1, line);
                if (line.indexOf("[UI] Enrolling with") !== -1)
                    verify(line.indexOf("[UI] Enrolling with [EnrollmentGuid] and [AuthorizationToken]") !== -1, line);
            }
        }
    }
}
