import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0

Item {
    width: 320
    height: 480

    ScreenHarness {
        name: "Outcome"

        readonly property string unsupported: "Your operating system is not currently supported for automated configuration. This may be the result of a network operator choice or by limitations of this application.  Please contact the support desk for manual configuration instructions."
        readonly property string critical: "This program encountered an unexpected critical error.  Please save the log file and contact your support organization."
        readonly property var wired: ({ FriendlyName: "Wired", OsName: "enp3s0", InterfaceType: 1 })
        readonly property var wireless: ({ FriendlyName: "Wireless", OsName: "wlan0", InterfaceType: 2 })

        function test_texts_data() {
            return [
                { tag: "13 wired, fixed credentials", phase: 600, code: 13, options: { selectedInterface: wired, credentialsChangeable: false },
                  text: "The network interface couldn't connect to the wired network.   If you believe this is in error, please try again.",
                  retry: true, change: false, back: 600 },
                { tag: "13 wireless, changeable credentials", phase: 600, code: 13,
                  options: { selectedInterface: wireless, credentialsChangeable: true, variables: { SSID: "Campus Wi-Fi" } },
                  text: "The network interface couldn't connect to the wireless network 'Campus Wi-Fi'.   If you believe this is in error, please try again.",
                  retry: true, change: true, back: 600 },
                { tag: "13 without an interface", phase: 600, code: 13, options: {}, text: critical, retry: false, change: false },
                { tag: "12 with no interface name", phase: 600, code: 12, options: { variables: { PHYSICAL_NIC_NAME: "" } },
                  text: "The interface needed to connect to the network couldn't be brought up.   Please manually bring the interface up and try again.",
                  retry: false, change: false },
                { tag: "12 while choosing the interface", phase: 1000, code: 12, options: { variables: { PHYSICAL_NIC_NAME: "wlan0" } },
                  text: "The interface 'wlan0' could not be brought up.   Please manually bring this interface up, and try again.",
                  retry: true, change: false, back: 1000 },
                { tag: "12 while connecting", phase: 600, code: 12, options: { variables: { PHYSICAL_NIC_NAME: "wlan0" } },
                  text: "The interface 'wlan0' could not be brought up.   Please manually bring this interface up, and try again.",
                  retry: true, change: false, back: 600 },
                { tag: "15 retries the pre-connect scripts", phase: 1400, code: 15,
                  text: "The network administrator configured a script to run before a connection to the network was attempted.  However, this script either couldn't be written to your device, or the execution failed.  Please contact the help desk for additional assistance.",
                  retry: true, change: false, back: 1400 },
                { tag: "6 retries the pre-configuration URL", phase: 400, code: 6,
                  text: "The pre-configuration URL check failed.  Please contact your help desk for additional assistance.", retry: true, change: false, back: 400 },
                { tag: "unknown code", phase: 600, code: 777, text: "Unknown error code : 777", retry: false, change: false },
                { tag: "30 retries listing the interfaces", phase: 1000, code: 30,
                  text: "This program couldn't reach NetworkManager, which manages the network connections of this device.  Please make sure that NetworkManager is running, and try again.  If this error persists, please save the log file and contact your support organization.",
                  retry: true, change: false, back: 1000 },
                { tag: "3 names the configuration", phase: 900, code: 3,
                  text: "The configuration file didn't contain the information necessary to determine which types of interfaces can be used with the configuration.   Please report this to your help desk.",
                  retry: false, change: false },
                { tag: "28 maps the SSID", phase: 500, code: 28, options: { variables: { SSID: "Campus Wi-Fi" } },
                  text: "This application was unable to delete, or overwrite the network 'Campus Wi-Fi'.   Please manually delete the SSID and try the configuration again.",
                  retry: false, change: false },
                { tag: "19 with the configuration's message", phase: 100, code: 19, options: { unsupportedOs: { Message: "Use the manual guide.", Url: "" } },
                  text: "Use the manual guide.", retry: false, change: false },
                { tag: "20 without a message", phase: 100, code: 20,
                  text: unsupported, retry: false, change: false },
                // A configuration is loaded but gives no text of its own: never a blank screen.
                { tag: "20 with an empty message", phase: 900, code: 20, options: { unsupportedOs: { Message: "", Url: "" } },
                  text: unsupported, retry: false, change: false },
                { tag: "20 with a blank message", phase: 900, code: 20, options: { unsupportedOs: { Message: " \n\t", Url: "http://help.example.org" } },
                  text: unsupported, retry: false, change: false },
                { tag: "20 with the configuration's message", phase: 900, code: 20,
                  options: { unsupportedOs: { Message: "Staff laptops only.", Url: "" } },
                  text: "Staff laptops only.", retry: false, change: false },
                { tag: "19 unsupported distribution", phase: 100, code: 19, text: unsupported, retry: false, change: false },
                { tag: "95 from the start-up hook", phase: 0, code: 95,
                  text: "Unable to execute the OS specific startup code on this device!  Please contact your help desk for additional support.", retry: false, change: false },
                { tag: "4193 certificate folder", phase: 500, code: 4193,
                  text: "The user certificate couldn't be written to this device.   Please verify that the \".certificates\" directory exists in your home directory, and that you have rights to write to that directory.",
                  retry: false, change: false }
            ];
        }
        function test_texts(data) {
            start(data.options || {});
            if (data.phase)
                status(data.phase);
            LibNrvWorkerApi.calls = [];
            error(data.code);
            var screen = top();
            compare(screen.objectName, "SuccessFailure");
            compare(screen.messageText.text, data.text);
            compare(screen.retryButton.visible, data.retry);
            compare(screen.changeCredentialsButton.visible, data.change);
            if (!data.retry) {
                compare(main.progressBar.bubbleModel.count > 0 ? main.progressBar.bubbleModel.get(0).activeState : "failure", "failure");
                return;
            }
            screen.retryButton.clicked();
            compare(LibNrvWorkerApi.calls, ["goBackToPhase(" + data.back + ")", "execute"]);
            compare(main.progressBar.bubbleModel.count, 0);
        }

        function test_successTexts_data() {
            return [
                { tag: "1200 with an address", code: 1200, options: { variables: { IP_ADDRESS: "10.1.2.3" } },
                  text: "Congratulations!  You are now connected to the network.<br/><br/>Your device has been assigned an IP address of 10.1.2.3.<br/><br/>You may now close this app and continue to use the network." },
                { tag: "1200 without an address", code: 1200, options: {},
                  text: "Congratulations!  You are now connected to the network.<br/><br/>You may now close this app and continue to use the network." },
                { tag: "1201 wireless", code: 1201, options: { variables: { SSID: "Campus Wi-Fi" } },
                  text: "Congratulations!  You are now configured to use the network with an SSID of 'Campus Wi-Fi'." },
                { tag: "1201 wired", code: 1201, options: {}, text: "Congratulations!  You are now configured to use the network." }
            ];
        }
        function test_successTexts(data) {
            start(data.options);
            status(500);
            status(data.code);
            compare(top().objectName, "SuccessFailure");
            compare(top().messageText.text, data.text);
            verify(!top().retryButton.visible && !top().changeCredentialsButton.visible);
            compare(main.progressBar.bubbleModel.get(0).activeState, "success");
        }

        // The configuration's own text is shown once: a later success shows the standard one.
        function test_customSuccessTextIsShownOnce() {
            start({ successText: "Welcome to ${SSID}!${IP_ADDRESS_TEXT}", variables: { SSID: "Campus Wi-Fi", IP_ADDRESS: "" } });
            status(1201);
            compare(top().messageText.text, "Welcome to Campus Wi-Fi!");
            verify(LibNrvWorkerApi.called("clearSuccessText"));
            status(1201);
            compare(top().messageText.text, "Congratulations!  You are now configured to use the network with an SSID of 'Campus Wi-Fi'.");
        }

        function test_statusesWithText_data() {
            return [
                { tag: "enrolment server error", code: 4176, text: "Your enrolment has expired.", want: "Your enrolment has expired." },
                { tag: "any other code", code: 13, text: "Something", want: "An unexpected error has occurred.   Please try again.  If this error persists, please contact your help desk." }
            ];
        }
        function test_statusesWithText(data) {
            start();
            LibNrvWorkerApi.signalStatusUpdateLong(data.code, data.text);
            settle();
            compare(top().messageText.text, data.want);
            verify(!top().retryButton.visible);
        }

        // Markup in the enrolment server's text is shown, not acted on: its image is not fetched.
        function test_serverTextIsPlain() {
            var text = "Denied. <img src=\"http://127.0.0.1:" + nrvLoopback.port + "/x?u=${USERNAME}\"> <b>Call us</b>";
            var before = nrvLoopback.connections;
            start();
            LibNrvWorkerApi.signalStatusUpdateLong(4176, text);
            settle();
            compare(top().messageText.text, text);
            compare(top().messageText.textFormat, Text.PlainText);
            verify(top().messageText.contentWidth > 0);
            wait(1000);
            compare(nrvLoopback.connections, before, "the server received no request");
        }

        // The engine itself loads nothing from the network, whatever a screen asks for.
        Component { id: remoteImage; Image {} }
        function test_engineLoadsNothingRemote() {
            var before = nrvLoopback.connections;
            var image = createTemporaryObject(remoteImage, host, { source: "http://127.0.0.1:" + nrvLoopback.port + "/y.png" });
            tryCompare(image, "status", Image.Error, 10000);
            var local = createTemporaryObject(remoteImage, host, { source: "qrc:/images/logo.png" });
            tryCompare(local, "status", Image.Ready, 10000);
            compare(nrvLoopback.connections, before, "the server received no request");
        }

        // Every failure tells the user to turn to their support; the screen gives the support file
        // the menu makes, and the outcome stays under it. A success needs none.
        function test_failuresOfferTheSupportFile_data() {
            return [
                { tag: "critical error", code: 2, offered: true },
                { tag: "profile not written", code: 18, offered: true },
                { tag: "server refusal", code: 4176, text: "Your enrolment has expired.", offered: true },
                { tag: "connect failure with Retry", code: 13, offered: true },
                { tag: "connected", code: 1200, offered: false }
            ];
        }
        function test_failuresOfferTheSupportFile(data) {
            start({ selectedInterface: wired, credentialsChangeable: false });
            status(600);
            if (data.text)
                LibNrvWorkerApi.signalStatusUpdateLong(data.code, data.text);
            else if (data.code >= 1200)
                LibNrvWorkerApi.signalStatusUpdate(data.code);
            else
                LibNrvWorkerApi.signalError(data.code);
            settle();
            var screen = top();
            compare(screen.objectName, "SuccessFailure");
            compare(screen.supportFileButton.visible, data.offered);
            if (!data.offered)
                return;
            compare(screen.supportFileButton.buttonText, "Generate Support File");
            screen.focusOnLastWidget();
            verify(screen.supportFileButton.activeFocus, "the last button in the Tab order");
            screen.supportFileButton.clicked();
            settle();
            compare(main.screenStack.currentItem.objectName, "SupportFile");
            compare(LibNrvWorkerApi.callsStartingWith("generateSupportFile").length, 1);
            verify(!main.menuButton.visible, "the page has its own Ok");
            compare(top(), screen);
            main.screenStack.currentItem.okButton.clicked();
            settle();
            compare(main.screenStack.depth, 1);
            compare(top(), screen);
        }

        function test_refusedRetryStays() {
            start({ goBackAccepted: false });
            status(400);
            error(6);
            var screen = top();
            screen.retryButton.clicked();
            verify(LibNrvWorkerApi.logged("Unable to return to phase 400!"));
            verify(!LibNrvWorkerApi.called("execute"));
            compare(top(), screen);
        }

        function test_longTextShrinksUntilTheButtonsFit() {
            start({ selectedInterface: wired, credentialsChangeable: true });
            status(600);
            LibNrvWorkerApi.signalStatusUpdateLong(4176, "A very long message from the enrolment server. ".repeat(60));
            settle();
            var screen = top();
            tryVerify(function() { return screen.fontSize < 12; }, 3000);
            var layout = screen.messageText.parent;
            tryVerify(function() { return layout.implicitHeight <= layout.height + 0.5; }, 3000);
            verify(screen.fontSize > 1);
        }

        function test_adminMessage() {
            start({ userMessage: "<b>Welcome</b> to the network." });
            var screen = show(201, "NetworkAdminMessage");
            compare(screen.messageArea.text, "<b>Welcome</b> to the network.");
            verify(!screen.backButton.visible, "the first screen has no Back");
            LibNrvWorkerApi.calls = [];
            screen.nextButton.clicked();
            compare(LibNrvWorkerApi.calls, ["execute"]);
        }

        function test_emptyAdminMessageIsPassedOver() {
            start({ userMessage: "" });
            status(201);
            verify(LibNrvWorkerApi.called("execute"));
            verify(LibNrvWorkerApi.logged("Unable to get the user message to be displayed!  Will skip it, and move on."));
        }

        function test_messageScreenWithoutCallbackEndsOnTheOutcome() {
            start();
            main.activityStack.showSimpleTextScreenWithButtons("Note", 0x10, null);
            settle();
            top().okButton.clicked();
            settle();
            compare(top().objectName, "SuccessFailure");
            compare(top().messageText.text, critical);
        }

        function test_messageScreenButtonsInOrder() {
            start();
            main.activityStack.showSimpleTextScreenWithButtons("Pick", 0x1F, function() {});
            settle();
            var screen = top();
            // The row is laid out on a later polish pass, which a loaded machine may delay.
            function inOrder() {
                var xs = [screen.nextButton.x, screen.noButton.x, screen.yesButton.x, screen.closeButton.x, screen.okButton.x];
                for (var i = 1; i < xs.length; ++i) {
                    if (!(xs[i] > xs[i - 1]))
                        return false;
                }
                return true;
            }
            tryVerify(inOrder, 5000, "Next, No, Yes, Close, Ok from left to right");
        }
    }
}
