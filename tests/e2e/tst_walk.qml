import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import "qrc:///screens"
import "../qml/bridge"

// Walks the wizard from start-up to its outcome the way a user would: choose the network and the
// interface, type the credentials, let the settings be fixed, and read the outcome. Each screen
// passed is told in one line beginning "[walk] " (its title and what was pressed), which
// tests/e2e/run-walk shows on the console; everything else goes to the walk's log.
Item {
    id: root
    width: 320
    height: 480

    Component { id: fakeWindowComponent; FakeWindow {} }
    Component { id: mainWindowComponent; MainWindow { width: 320; height: 480 } }

    TestCase {
        name: "Walk"
        when: windowShown

        property var main: null
        property var statuses: []
        property var errors: []
        property int shots: 0
        property var seen: ({})
        // The screens as a user would name them.
        readonly property var titles: ({
            "NetworkSelection": "Network selection",
            "InterfaceSelection": "Interface selection",
            "NetworkAdminMessage": "Message from the network administrator",
            "CredentialsForm": "Sign-in",
            "FixSettings": "Settings to fix",
            "SimpleTextScreen": "Message",
            "SuccessFailure": "Outcome",
            "SupportFile": "Support file"
        })

        // The longest a step between two screens may take: a screen settling, a list filling, a
        // picture being written. Each wait ends as soon as its condition holds; the margin is for
        // AddressSanitizer on a loaded machine.
        readonly property int stepBudget: 30000

        function tell(text) { console.log("[walk] " + text); }
        function quoted(text) { return "\"" + String(text).replace(/\s+/g, " ").trim() + "\""; }

        function stack() { return main.activityStack; }
        function top() { return stack().currentItem; }
        function settle() {
            tryVerify(function() { return !stack().busy && !main.screenStack.busy; }, stepBudget);
            wait(300);
        }
        function shoot(name) {
            if (e2eShots === "")
                return;
            var path = e2eShots + "/" + (shots < 10 ? "0" : "") + shots + "-" + name + ".png";
            shots += 1;
            var saved = null;
            root.grabToImage(function(result) { saved = result.saveToFile(path); });
            tryVerify(function() { return saved !== null; }, stepBudget);
        }
        // Presses the button and gives its label, for the screen's line.
        function press(button) {
            verify(button.visible && button.enabled, "the button can be pressed");
            mouseClick(button);
            console.log("Pressed " + button + " at " + button.mapToItem(root, 0, 0));
            return "pressed " + quoted(button.buttonText);
        }
        function type(field, text) {
            mouseClick(field);
            field.forceActiveFocus();
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
            compare(field.text, text);
        }

        function initTestCase() {
            var win = fakeWindowComponent.createObject(root);
            LibNrvWorkerApi.signalStatusUpdate.connect(function(code) { statuses.push(code); });
            LibNrvWorkerApi.signalError.connect(function(code) { errors.push(code); });
            main = mainWindowComponent.createObject(root, { appWindow: win });
            // Screens appear at once: the walk is not about the slide.
            main.activityStack.slideDuration = 0;
            main.screenStack.slideDuration = 0;
        }

        function chooseNetwork(screen) {
            tryVerify(function() { return screen.networkModel.count > 0; }, stepBudget);
            for (var i = 0; i < screen.networkModel.count; ++i) {
                if (screen.networkModel.get(i).networkName === e2eNetwork) {
                    screen.networkList.selectByMouse(i);
                    shoot("network-selection");
                    var pressed = press(screen.nextButton);
                    tell(titles.NetworkSelection + ": chose " + quoted(e2eNetwork) + ", " + pressed);
                    return;
                }
            }
            fail("the network '" + e2eNetwork + "' is not offered");
        }

        function chooseInterface(screen) {
            tryVerify(function() { return screen.interfaceModel.count > 0; }, stepBudget);
            for (var i = 0; i < screen.interfaceModel.count; ++i) {
                if (screen.interfaceModel.get(i).osName === e2eInterface) {
                    screen.interfaceList.selectByMouse(i);
                    shoot("interface-selection");
                    var pressed = press(screen.nextButton);
                    tell(titles.InterfaceSelection + ": chose " + e2eInterface + ", " + pressed);
                    return;
                }
            }
            fail("the interface '" + e2eInterface + "' is not offered");
        }

        function test_walk() {
            var outcome = null;
            var deadline = Date.now() + e2eOutcomeBudget;
            var last = null;
            while (outcome === null && Date.now() < deadline) {
                settle();
                var screen = top();
                if (screen === null || screen === undefined || screen === last) {
                    wait(200);
                    continue;
                }
                last = screen;
                var name = screen.objectName;
                var progress = name === "TransparentScreen" || name === "Activities" || name === "";
                // Each stretch of progress between two screens gets its own line and picture.
                if (!progress)
                    seen = ({});
                console.log("Screen : " + name + "  (statuses so far " + statuses + ")");
                if (progress) {
                    // Progress while the worker configures and connects: nothing to press.
                    if (shots < 20 && !seen[name]) {
                        seen[name] = true;
                        shoot("progress");
                        tell("Progress: the wizard works (configuring, connecting), nothing to press");
                    }
                    last = null;
                    wait(500);
                } else if (name === "NetworkSelection") {
                    chooseNetwork(screen);
                } else if (name === "InterfaceSelection") {
                    chooseInterface(screen);
                } else if (name === "NetworkAdminMessage") {
                    shoot("message");
                    tell(titles[name] + ": read it, " + press(screen.nextButton));
                } else if (name === "CredentialsForm") {
                    type(screen.usernameField, e2eUser);
                    type(screen.passwordField, e2ePassword);
                    shoot("credentials");
                    tell(titles[name] + ": typed the user name " + quoted(e2eUser) + " and the password, "
                         + press(screen.nextButton));
                } else if (name === "FixSettings") {
                    shoot("fix-settings");
                    tell(titles[name] + ": " + screen.settingsModel.count + " to check, " + press(screen.fixButton));
                } else if (name === "SimpleTextScreen") {
                    shoot("message-" + statuses[statuses.length - 1]);
                    var text = quoted(screen.messageText.text);
                    var buttons = [screen.nextButton, screen.yesButton, screen.okButton];
                    var pressed = "";
                    for (var b = 0; b < buttons.length && pressed === ""; ++b) {
                        if (buttons[b] && buttons[b].visible)
                            pressed = press(buttons[b]);
                    }
                    verify(pressed !== "", "the message screen offers a way on");
                    tell(titles[name] + ": " + text + ", " + pressed);
                } else if (name === "SuccessFailure") {
                    wait(1000);
                    shoot("outcome");
                    tell(titles[name] + ": " + quoted(screen.messageText.text));
                    outcome = screen;
                } else {
                    shoot("unexpected-" + name);
                    fail("the walk met a screen it does not know: " + name);
                }
            }
            verify(outcome !== null, "an outcome within " + e2eOutcomeBudget / 1000 + " s; statuses " + statuses
                   + "; errors " + errors);
            console.log("Outcome : " + outcome.messageText.text);
            console.log("Statuses : " + statuses + "  Errors : " + errors);
            // The help desk's support file: from the failure screen's own button where it offers one,
            // from the menu after a success.
            if (outcome.supportFileButton.visible)
                tell(titles.SuccessFailure + ": " + press(outcome.supportFileButton));
            else
                main.screenStack.generateSupportFile();
            var page = null;
            tryVerify(function() { page = main.screenStack.currentItem; return page && page.objectName === "SupportFile"; }, stepBudget);
            tryVerify(function() { return page.state !== ""; }, e2eSupportFileBudget,
                      "the support file within " + e2eSupportFileBudget / 1000 + " s");
            compare(page.state, "success");
            shoot("support-file");
            tell(titles.SupportFile + ": made, saved on the desktop");
            if (e2eExpect === "success") {
                verify(statuses.indexOf(1200) !== -1, "success (1200); statuses " + statuses + "; errors " + errors);
                verify(!outcome.supportFileButton.visible, "a success needs no support file");
            } else if (e2eExpect === "no-sign-in") {
                verify(statuses.indexOf(301) === -1, "no credentials form was shown");
                verify(errors.indexOf(13) !== -1, "the connect error (13); errors " + errors);
                verify(outcome.retryButton.visible, "Retry is offered");
                verify(!outcome.changeCredentialsButton.visible, "no new credentials where the profile has no form");
            } else {
                verify(statuses.indexOf(1200) === -1, "no success");
                verify(errors.indexOf(13) !== -1, "the connect error (13); errors " + errors);
            }
        }
    }
}
