import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0

Item {
    width: 320
    height: 480

    ScreenHarness {
        name: "Overlays"

        function page(open, name) {
            open();
            tryVerify(function() { return !main.screenStack.busy; });
            compare(main.screenStack.currentItem.objectName, name);
            return main.screenStack.currentItem;
        }

        function test_helpDeskShowsWhatTheWorkerGives() {
            start({ helpDesk: { name: "IT Desk", phone: "555-0100", email: "", im: "", url: "https://help.example", message: "Open 8-18." } });
            var p = page(main.screenStack.showHelpDeskInfo, "HelpDeskInfo");
            compare([p.nameValue.text, p.phoneValue.text, p.emailValue.text, p.imValue.text, p.urlValue.text, p.messageValue.text],
                    ["IT Desk", "555-0100", "", "", "https://help.example", "Open 8-18."]);
        }

        function test_aboutVersionLine_data() {
            return [
                { tag: "current branch", branch: "current", want: "Vantrel release 804" },
                { tag: "other branch", branch: "stable-8", want: "Vantrel release 804 (Branch : stable-8)" }
            ];
        }
        function test_aboutVersionLine(data) {
            start({ branch: data.branch });
            var p = page(main.screenStack.showAbout, "About");
            compare(p.versionText.text, data.want);
            compare(p.websiteText.text, "Product infomration and support available at https://vantrel.example");
            verify(p.eulaArea.text.indexOf("END-USER LICENSE AGREEMENT") === 0);
        }

        function test_supportFileSteps() {
            start();
            var p = page(main.screenStack.generateSupportFile, "SupportFile");
            compare(LibNrvWorkerApi.callsStartingWith("generateSupportFile").length, 1);
            verify(/generateSupportFile\(.*\/\)$/.test(LibNrvWorkerApi.callsStartingWith("generateSupportFile")[0]), "the desktop folder, ending in a slash");
            LibNrvWorkerApi.signalStatusUpdate(1508);
            compare(p.stepText.text, "Gathering SSID data.");
            LibNrvWorkerApi.signalStatusUpdate(600);
            LibNrvWorkerApi.signalStatusUpdate(0);
            compare(p.stepText.text, "Gathering SSID data.", "other statuses leave the step alone");
            LibNrvWorkerApi.signalStatusUpdate(1514);
            compare(p.stepText.text, "Writing log data.");
        }

        function test_supportFileFailure() {
            start();
            var p = page(main.screenStack.generateSupportFile, "SupportFile");
            verify(!main.menuButton.visible);
            LibNrvWorkerApi.signalSupportGenerationFailed();
            compare(p.state, "failure");
            compare(p.mainText.text, "Generation of support file was a failure.\n Click Ok to exit.");
            compare(p.stepText.text, "");
            verify(p.okButton.visible && p.okButton.activeFocus);
            LibNrvWorkerApi.signalStatusUpdate(1505);
            compare(p.stepText.text, "", "handlers are gone once the file is done");
            p.okButton.clicked();
            tryVerify(function() { return !main.screenStack.busy; });
            verify(main.menuButton.visible);
        }

        function test_deviceChangesListsTheToldChanges() {
            start({ deviceChanges: [{ settingId: 61306 }, { settingId: 80020 }, { settingId: 40012, additionalValue: "Campus" }] });
            var p = page(main.screenStack.showDeviceChanges, "DeviceChanges");
            compare(p.changesModel.count, 2);
            compare(p.changesModel.get(0).description, "Client certificate will be generated for your device.");
            compare(p.changesModel.get(1).description, "The wireless client on your device will be configured to connect to Campus.");
        }

        function test_deviceChangesUnavailable_data() {
            return [
                { tag: "not in this phase", options: { deviceChangesOk: false }, logged: "Device changes aren't available when they should be!" },
                { tag: "no list", options: { deviceChanges: null }, logged: "No device changes were returned from getDeviceChanges()!" }
            ];
        }
        function test_deviceChangesUnavailable(data) {
            start(data.options);
            var p = page(main.screenStack.showDeviceChanges, "DeviceChanges");
            compare(p.changesModel.count, 0);
            verify(LibNrvWorkerApi.logged(data.logged));
        }

        Component { id: loggerComponent; UiLoggerHost {} }

        function test_logViewLinesAndDebugToggle() {
            start({ existingLogLines: ["one", "", "\n", "two"] });
            var holder = createTemporaryObject(loggerComponent, parent);
            var view = holder.view;
            compare(view.logModel.count, 2, "empty lines are left out");
            LibNrvWorkerApi.signalLogLineAdded("three");
            compare(view.logModel.get(2).line, "three");
            LibNrvWorkerApi.existingLogLines = ["one", "debug", "two"];
            view.showDebugLogs.checked = true;
            view.showDebugLogs.clicked();
            verify(LibNrvWorkerApi.called("setDebugLogging(true)"));
            tryCompare(view.logModel, "count", 3);
            LibNrvWorkerApi.existingLogLines = ["one", "two"];
            view.showDebugLogs.checked = false;
            view.showDebugLogs.clicked();
            tryCompare(view.logModel, "count", 2);
        }

        function test_logViewCopiesEveryLine() {
            start({ existingLogLines: ["alpha", "beta"] });
            var holder = createTemporaryObject(loggerComponent, parent);
            holder.view.copyToClipboard();
            compare(holder.view.toastManager.children.length, 1);
            compare(holder.view.toastManager.children[0].text, "Data copied to the clipboard");
        }
    }
}
