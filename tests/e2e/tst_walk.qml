import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import "qrc:///screens"
import "../qml/bridge"

// Walks the wizard from start-up to its outcome the way a user would: choose the network and the
// interface, type the credentials, let the settings be fixed, and read the outcome.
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

        function stack() { return main.activityStack; }
        function top() { return stack().currentItem; }
        function settle() {
            tryVerify(function() { return !stack().busy && !main.screenStack.busy; }, 10000);
            wait(300);
        }
        function shoot(name) {
            if (e2eShots === "")
                return;
            var path = e2eShots + "/" + (shots < 10 ? "0" : "") + shots + "-" + name + ".png";
            shots += 1;
            var saved = null;
            root.grabToImage(function(result) { saved = result.saveToFile(path); });
            tryVerify(function() { return saved !== null; }, 5000);
        }
        function press(button) {
            verify(button.visible && button.enabled, "the button can be pressed");
            mouseClick(button);
            console.log("Pressed " + button + " at " + button.mapToItem(root, 0, 0));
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
            tryVerify(function() { return screen.networkModel.count > 0; }, 10000);
            for (var i = 0; i < screen.networkModel.count; ++i) {
                if (screen.networkModel.get(i).networkName === e2eNetwork) {
                    screen.networkList.selectByMouse(i);
                    shoot("network-selection");
                    press(screen.nextButton);
                    return;
                }
            }
            fail("the network '" + e2eNetwork + "' is not offered");
        }

        function chooseInterface(screen) {
            tryVerify(function() { return screen.interfaceModel.count > 0; }, 10000);
            for (var i = 0; i < screen.interfaceModel.count; ++i) {
                if (screen.interfaceModel.get(i).osName === e2eInterface) {
                    screen.interfaceList.selectByMouse(i);
                    shoot("interface-selection");
                    press(screen.nextButton);
                    return;
                }
            }
            fail("the interface '" + e2eInterface + "' is not offered");
        }

        function test_walk() {
            var outcome = null;
            var deadline = Date.now() + 120000;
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
                console.log("Screen : " + name + "  (statuses so far " + statuses + ")");
                if (name === "TransparentScreen" || name === "Activities" || name === "") {
                    // Progress while the worker configures and connects: nothing to press.
                    if (shots < 20 && !seen[name]) {
                        seen[name] = true;
                        shoot("progress");
                    }
                    last = null;
                    wait(500);
                } else if (name === "NetworkSelection") {
                    chooseNetwork(screen);
                } else if (name === "InterfaceSelection") {
                    chooseInterface(screen);
                } else if (name === "NetworkAdminMessage") {
                    shoot("message");
                    press(screen.nextButton);
                } else if (name === "CredentialsForm") {
                    type(screen.usernameField, e2eUser);
                    type(screen.passwordField, e2ePassword);
                    shoot("credentials");
                    press(screen.nextButton);
                } else if (name === "FixSettings") {
                    shoot("fix-settings");
                    press(screen.fixButton);
                } else if (name === "SimpleTextScreen") {
                    shoot("message-" + statuses[statuses.length - 1]);
                    var buttons = [screen.nextButton, screen.yesButton, screen.okButton];
                    var pressed = false;
                    for (var b = 0; b < buttons.length && !pressed; ++b) {
                        if (buttons[b] && buttons[b].visible) {
                            press(buttons[b]);
                            pressed = true;
                        }
                    }
                    verify(pressed, "the message screen offers a way on");
                } else if (name === "SuccessFailure") {
                    wait(1000);
                    shoot("outcome");
                    outcome = screen;
                } else {
                    shoot("unexpected-" + name);
                    fail("the walk met a screen it does not know: " + name);
                }
            }
            verify(outcome !== null, "an outcome within four minutes; statuses " + statuses + "; errors " + errors);
            console.log("Outcome : " + outcome.messageText.text);
            console.log("Statuses : " + statuses + "  Errors : " + errors);
            // The help desk's support file, as the user would make it from the menu.
            main.screenStack.generateSupportFile();
            var page = null;
            tryVerify(function() { page = main.screenStack.currentItem; return page && page.objectName === "SupportFile"; }, 10000);
            tryVerify(function() { return page.state !== ""; }, 120000);
            compare(page.state, "success");
            shoot("support-file");
            if (e2eExpect === "success") {
                verify(statuses.indexOf(1200) !== -1, "success (1200); statuses " + statuses + "; errors " + errors);
            } else {
                verify(statuses.indexOf(1200) === -1, "no success");
                verify(errors.indexOf(13) !== -1, "the connect error (13); errors " + errors);
            }
        }
    }
}
