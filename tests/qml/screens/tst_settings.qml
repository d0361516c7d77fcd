import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0

Item {
    width: 320
    height: 480

    ScreenHarness {
        name: "Settings"

        readonly property string busyTitle: "Please wait. Attempting to fix..."
        readonly property string readyTitle: "You may skip with 'x' and get more information with '?' whenever displayed.\nThe following settings need to be addressed:"

        // The setting index is the row's place in the profile, told apart from its id and from its
        // place on the screen.
        function row(id, required, autoFix, link, index) {
            return { SettingId: id, SettingIndex: index === undefined ? 7 : index, IncorrectText: "Setting " + id + " is wrong.",
                     IsRequired: required, HelpLink: link || "", CanBeAutoFixed: autoFix };
        }
        function fixScreen(rows) {
            start({ toFix: rows });
            var screen = show(501, "FixSettings");
            verify(LibNrvWorkerApi.called("refreshSettingsToFix"));
            LibNrvWorkerApi.signalToFixRefreshed();
            return screen;
        }
        readonly property string dataDir: Qt.resolvedUrl("data").toString().replace("file://", "")

        function buttonsOf(screen, index, name) {
            tryVerify(function() { return screen.settingsList.listView.itemAtIndex(index) !== null; });
            var item = screen.settingsList.listView.itemAtIndex(index);
            var found = null;
            (function walk(node) {
                for (var i = 0; i < node.children.length; ++i) {
                    if (node.children[i].objectName === name)
                        found = node.children[i];
                    walk(node.children[i]);
                }
            })(item);
            return found;
        }

        function test_rowsAndButtonsFollowTheList() {
            var screen = fixScreen([row(80020, true, true, "https://help.example/clock"), row(80028, false, false)]);
            compare(screen.settingsModel.count, 2);
            compare(screen.settingsModel.get(0).rowToFixText, "Setting 80020 is wrong.");
            verify(screen.fixButton.visible, "one row can be fixed automatically");
            compare(screen.titleText.text, readyTitle);
            verify(buttonsOf(screen, 0, "helpButton").visible);
            verify(!buttonsOf(screen, 0, "skipButton").visible, "a required row cannot be skipped");
            verify(!buttonsOf(screen, 1, "helpButton").visible);
            verify(buttonsOf(screen, 1, "skipButton").visible);
        }

        // Skipping while a step runs would be refused by the worker and read as an internal error.
        function test_skipIsNotOfferedWhileAStepRuns() {
            var screen = fixScreen([row(80028, false, false), row(80004, false, false)]);
            var skip = buttonsOf(screen, 0, "skipButton");
            // Clicks land where the row ends up once it has grown in.
            var rowItem = screen.settingsList.listView.itemAtIndex(0);
            tryVerify(function() { return rowItem.scale === 1 && rowItem.opacity === 1; });
            LibNrvWorkerApi.stepRunning = true;
            verify(!skip.enabled);
            mouseClick(skip);
            screen.settingSkipButtonClicked(0);
            compare(LibNrvWorkerApi.callsStartingWith("skipOptionalSetting").length, 0);
            compare(screen.settingsModel.count, 2);
            compare(top().objectName, "FixSettings");
            LibNrvWorkerApi.stepRunning = false;
            verify(skip.enabled);
            mouseClick(skip);
            compare(LibNrvWorkerApi.callsStartingWith("skipOptionalSetting").length, 1);
        }

        function test_nothingAutoFixableHidesFix() {
            var screen = fixScreen([row(80020, true, false)]);
            verify(!screen.fixButton.visible);
        }

        function test_emptyRefreshedListGoesOn() {
            var screen = fixScreen([]);
            compare(screen.settingsModel.count, 0);
            verify(LibNrvWorkerApi.called("execute"));
        }

        // The busy title stays a whole second after a click, however fast the worker answers.
        function test_busyTitleStaysOneSecond() {
            var screen = fixScreen([row(80020, true, true)]);
            screen.fixClicked();
            verify(LibNrvWorkerApi.called("execute"));
            compare(screen.titleText.text, busyTitle);
            verify(!screen.fixButton.enabled && !screen.refreshButton.enabled);
            wait(300);
            LibNrvWorkerApi.signalStatusUpdate(503);
            wait(500);
            compare(screen.titleText.text, busyTitle, "still busy 800 ms after the click");
            verify(!screen.fixButton.enabled);
            tryCompare(screen.titleText, "text", readyTitle, 1000);
            verify(screen.fixButton.enabled && screen.refreshButton.enabled);
        }

        function test_fixSuccessGoesOn() {
            var screen = fixScreen([row(80020, true, true)]);
            screen.fixClicked();
            LibNrvWorkerApi.calls = [];
            LibNrvWorkerApi.signalStatusUpdate(504);
            compare(LibNrvWorkerApi.calls, ["execute"]);
        }

        function test_refreshReadsTheListAgain() {
            var screen = fixScreen([row(80020, true, true), row(80028, false, true)]);
            LibNrvWorkerApi.toFix = [row(80028, false, true)];
            screen.refreshClicked();
            compare(screen.titleText.text, "Refreshing list of settings...");
            LibNrvWorkerApi.signalToFixRefreshed();
            compare(screen.settingsModel.count, 1);
            compare(screen.settingsModel.get(0).rowSettingId, 80028);
        }

        function test_skippingTheLastOptionalRowGoesOn() {
            var screen = fixScreen([row(80028, false, true, "", 4), row(40038, false, true, "", 9)]);
            screen.settingSkipButtonClicked(0);
            verify(LibNrvWorkerApi.called("skipOptionalSetting(4)"));
            compare(screen.settingsModel.count, 1);
            verify(!LibNrvWorkerApi.called("execute"));
            screen.settingSkipButtonClicked(0);
            compare(screen.settingsModel.count, 0);
            verify(LibNrvWorkerApi.called("execute"));
        }

        // Two programs that must not run are two rows of one id: the skip names the clicked row's own setting.
        function test_skipAddressesTheRowNotItsId() {
            var screen = fixScreen([row(80004, false, false, "", 3), row(80004, false, false, "", 5)]);
            screen.settingSkipButtonClicked(1);
            compare(LibNrvWorkerApi.callsStartingWith("skipOptionalSetting"), ["skipOptionalSetting(5)"]);
            compare(screen.settingsModel.count, 1);
            compare(screen.settingsModel.get(0).rowSettingIndex, 3);
        }

        function test_refusedSkipKeepsTheRowAndExplains() {
            var screen = fixScreen([row(80028, false, true)]);
            LibNrvWorkerApi.skipAccepted = false;
            screen.settingSkipButtonClicked(0);
            compare(screen.settingsModel.count, 1);
            settle();
            compare(top().objectName, "SimpleTextScreen");
            compare(top().messageText.text, "Due to an internal error, this setting cannot be skipped even though the skip button is being shown.");
            top().okButton.clicked();
            settle();
            compare(top(), screen);
        }

        // "show:" targets run as one argument and only when they exist here.
        function test_helpLinks_data() {
            var tool = dataDir + "/help tool.sh";
            return [
                { tag: "web page", link: "https://help.example/clock", call: "launchBrowser(https://help.example/clock)" },
                { tag: "control panel item with a note", link: "show:WUAUCPL.CPL;Open Windows Update", call: "executeBinary(control.exe /name Microsoft.WindowsUpdate)" },
                { tag: "existing file with a blank", link: "show:" + tool + ";Run it", call: "executeBinary(" + tool + ")" },
                { tag: "existing folder", link: "show:" + dataDir, call: "executeBinary(" + dataDir + ")" },
                { tag: "missing target", link: "show:" + dataDir + "/missing; rm -rf ~", call: null, logged: "because it looks suspicious! (2)" },
                { tag: "chained control panel item", link: "show:x.cpl && reboot.cpl", call: null, logged: "because it looks suspicious! (1)" },
                { tag: "shell text is no file", link: "show:ls; reboot", call: null, logged: "because it looks suspicious! (2)" }
            ];
        }
        function test_helpLinks(data) {
            var screen = fixScreen([row(80020, true, true, data.link)]);
            screen.settingHelpButtonClicked(0);
            var runs = LibNrvWorkerApi.callsStartingWith("executeBinary").concat(LibNrvWorkerApi.callsStartingWith("launchBrowser"));
            if (data.call === null) {
                compare(runs, []);
                verify(LibNrvWorkerApi.logged(data.logged));
            } else {
                compare(runs, [data.call]);
            }
        }

        function test_helpTextIsShownAsAToast() {
            var screen = fixScreen([row(80020, true, true, "Ask the help desk to enable it.")]);
            screen.settingHelpButtonClicked(0);
            compare(screen.toastManager.children.length, 1);
            compare(screen.toastManager.children[0].text, "Ask the help desk to enable it.");
            compare(LibNrvWorkerApi.callsStartingWith("executeBinary"), []);
        }

        // Additional software.
        function intervention(required, link) {
            return { SettingId: 80025, ActivityRequiredDisplayText: "The VPN client must be installed.", IsRequired: required, HelpLink: link };
        }
        function softwareScreen(options) {
            options.userIntervention = options.userIntervention || intervention(false, "https://help.example/vpn");
            options.selectedNetwork = "Campus";
            options.username = "jdoe";
            start(options);
            return show(506, "AdditionalSoftware");
        }

        function test_softwareScreenTexts_data() {
            return [
                { tag: "optional with a download page", required: false, link: "https://x", skip: true, download: true },
                { tag: "required without a page", required: true, link: "", skip: false, download: false }
            ];
        }
        function test_softwareScreenTexts(data) {
            var screen = softwareScreen({ userIntervention: intervention(data.required, data.link) });
            compare(screen.headerText.text, "The VPN client must be installed.");
            compare(screen.skipButton.visible, data.skip);
            compare(screen.downloadButton.visible, data.download);
            verify(screen.installButton.visible);
        }

        function test_answersCarryTheirCodesAndRestartLine_data() {
            return [
                { tag: "install", press: "installButton", guid: "", want: "1|Vantrel|/opt/vantrel/Vantrel -name Campus -username jdoe" },
                { tag: "download manually", press: "downloadButton", guid: "", want: "3|Vantrel|/opt/vantrel/Vantrel -name Campus -username jdoe" },
                { tag: "install with an enrolment", press: "installButton", guid: "Enrollment-77",
                  want: "1|Vantrel|/opt/vantrel/Vantrel -name Campus -enrollmentGuid Enrollment-77 -authorizationToken TOKEN-5" },
                { tag: "skip", press: "skipButton", guid: "", want: "6|Vantrel|" }
            ];
        }
        function test_answersCarryTheirCodesAndRestartLine(data) {
            var screen = softwareScreen({ enrollmentGuid: data.guid, authorizationToken: data.guid === "" ? "" : "TOKEN-5" });
            var depth = stack().depth;
            screen[data.press].clicked();
            compare(LibNrvWorkerApi.callsStartingWith("executeUserInterventionActivity"), ["executeUserInterventionActivity(" + data.want + ")"]);
            verify(LibNrvWorkerApi.called("execute"));
            settle();
            compare(stack().depth, depth - 1, "an accepted answer takes the screen away");
        }

        function test_refusedDownloadSwitchesToManualMode() {
            var screen = softwareScreen({ interventionAccepted: false });
            screen.downloadButton.clicked();
            settle();
            compare(top().objectName, "SimpleTextScreen");
            compare(top().messageText.text, "Unable to start a manual install.  Please use the automated install instead.");
            top().okButton.clicked();
            settle();
            compare(top(), screen);
            compare(screen.downloadButton.buttonText, "Automatic Install");
            compare(screen.installButton.buttonText, "Continue");
            LibNrvWorkerApi.calls = [];
            screen.installButton.clicked();
            compare(LibNrvWorkerApi.calls, [], "Continue does nothing in manual mode");
            screen.downloadButton.clicked();
            compare(screen.downloadButton.buttonText, "Download Manually");
            compare(LibNrvWorkerApi.callsStartingWith("executeUserInterventionActivity(1|").length, 1, "back to automatic, then Install");
        }

        function test_refusedSkipExplains() {
            var screen = softwareScreen({ interventionAccepted: false });
            screen.skipButton.clicked();
            verify(LibNrvWorkerApi.logged("The user intervention handler returned an error when we attempted to skip the application to be installed!"));
            settle();
            compare(top().messageText.text, "An error was returned while attempting to skip the installation of the application!");
        }
    }
}
