import QtQuick 2.6
import QtQuick.Window 2.2
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "qrc:///screens"

// Not a test: drives the frame through every routed screen with the scripted worker and
// writes one picture per screen, for a person to look at (scripts/screenshots).
Item {
    id: root
    width: 320
    height: 480

    Component { id: fakeWindowComponent; FakeWindow {} }
    Component { id: mainWindowComponent; MainWindow { width: 320; height: 480 } }

    TestCase {
        name: "Screenshots"
        when: windowShown

        property var main: null

        function status(code) { LibNrvWorkerApi.signalStatusUpdate(code); }
        function stack() { return main.activityStack; }
        function settle() {
            wait(0);
            tryVerify(function() { return !stack().busy && !main.screenStack.busy; }, 5000);
            wait(700);
        }
        function save(item, name) {
            var path = nrvScreenshotDir + "/" + name + ".png";
            var saved = null;
            verify(item.grabToImage(function(result) { saved = result.saveToFile(path); }), path);
            tryVerify(function() { return saved !== null; }, 5000);
            verify(saved, path);
        }
        function shoot(name) {
            settle();
            save(root, name);
        }

        function scripted() {
            LibNrvWorkerApi.reset();
            LibNrvWorkerApi.networks = [{ name: "Campus Wi-Fi", desc: "Staff and students, 802.1X with PEAP" },
                                        { name: "Guest", desc: "Visitors, open network with a sign-in page" },
                                        { name: "Campus Wired", desc: "Wall sockets in the offices" }];
            LibNrvWorkerApi.interfaces = [{ friendly: "Wireless (wlp2s0)", os: "wlp2s0", type: 2 },
                                          { friendly: "Wired (enp0s31f6)", os: "enp0s31f6", type: 1 }];
            LibNrvWorkerApi.credentialForm = { Instructions: "Sign in with your university account.", HelpLinkUrl: "https://help.example/reset" };
            LibNrvWorkerApi.userMessage = "<b>Welcome.</b><br/>This network is for staff and students. By continuing you accept the acceptable-use policy.";
            LibNrvWorkerApi.toFix = [
                { SettingId: 80020, SettingIndex: 0, IncorrectText: "The system clock is more than five minutes off.", IsRequired: true, HelpLink: "", CanBeAutoFixed: true },
                { SettingId: 80028, SettingIndex: 1, IncorrectText: "The desktop proxy is set; it will be removed.", IsRequired: false, HelpLink: "https://help.example/proxy", CanBeAutoFixed: true },
                { SettingId: 40038, SettingIndex: 2, IncorrectText: "NetworkManager is not managing your network devices.", IsRequired: false, HelpLink: "Ask the help desk to enable it.", CanBeAutoFixed: false }
            ];
            LibNrvWorkerApi.userIntervention = { SettingId: 80025, ActivityRequiredDisplayText: "The network requires the VPN client to be installed before you connect.", IsRequired: false, HelpLink: "https://help.example/vpn" };
            LibNrvWorkerApi.helpDesk = { name: "IT Service Desk", phone: "+44 20 7946 0000", email: "help@example.ac.uk", im: "@servicedesk", url: "https://help.example", message: "We are open 8:00 to 18:00 on weekdays." };
            LibNrvWorkerApi.deviceChanges = [{ settingId: 61306 }, { settingId: 40012, additionalValue: "Campus Wi-Fi" }, { settingId: 61302, additionalValue: "Example Root CA" }, { settingId: 80028, enable: false }];
            LibNrvWorkerApi.existingLogLines = ["[0s] Logging to : /tmp/Vantrel.log", "[0s] >>>> Startup Phase entered!", "[1s] [UI] Selected network : Campus Wi-Fi", "[1s] Password : [NetworkPassword]"];
            LibNrvWorkerApi.variables = { IP_ADDRESS: "10.20.30.40", SSID: "Campus Wi-Fi", PHYSICAL_NIC_NAME: "wlp2s0" };
            LibNrvWorkerApi.selectedInterface = { FriendlyName: "Wireless (wlp2s0)", OsName: "wlp2s0", InterfaceType: 2 };
            LibNrvWorkerApi.credentialsChangeable = true;
        }

        function start(scale) {
            scripted();
            LibNrvWorkerApi.scaleValue = scale;
            root.width = 320 * scale;
            root.height = 480 * scale;
            var win = createTemporaryObject(fakeWindowComponent, root);
            main = createTemporaryObject(mainWindowComponent, root, { appWindow: win, startOnCompleted: false, width: root.width, height: root.height });
            main.activityStack.quitApplication = function() {};
            main.init();
        }

        function test_screens() {
            start(1);
            shoot("01-startup");
            status(100); status(103); status(900); status(901);
            shoot("02-network-selection");
            status(1000); status(1001);
            shoot("03-interface-selection");
            status(200); status(201);
            shoot("04-admin-message");
            status(300); status(301);
            shoot("05-credentials");
            stack().currentItem.submitCredentials("", "");
            shoot("06-credentials-error");
            status(400); status(500);
            shoot("07-configuring");
            status(501);
            settle();
            LibNrvWorkerApi.signalToFixRefreshed();
            shoot("08-fix-settings");
            status(506);
            shoot("09-additional-software");
            status(530);
            shoot("10-mac-randomization");
            stack().currentItem.nextButton.clicked();
            status(600);
            shoot("11-connecting");
            LibNrvWorkerApi.signalError(13);
            shoot("12-connection-failed");
            status(1200);
            shoot("13-connected");
            LibNrvWorkerApi.signalError(4193);
            shoot("14-final-error");
            status(105);
            shoot("15-tampered");
            stack().currentItem.yesButton.clicked();
            main.state = "showSideBar";
            main.sideBar.setEntryEnabled("deviceChanges", true);
            shoot("16-side-menu");
            main.state = "hideSideBar";
            main.screenStack.showHelpDeskInfo();
            shoot("17-help-desk");
            main.screenStack.closePage();
            main.screenStack.showAbout();
            shoot("18-about");
            main.screenStack.closePage();
            main.screenStack.generateSupportFile();
            settle();
            status(1505);
            shoot("19-support-file-running");
            LibNrvWorkerApi.signalSupportFileGenerated("/home/user/Desktop/Vantrel-Support.txt");
            shoot("20-support-file-done");
            main.screenStack.closePage();
            main.screenStack.showDeviceChanges();
            shoot("21-device-changes");
            main.screenStack.closePage();
            settle();
        }

        function test_logWindow() {
            scripted();
            var component = Qt.createComponent("qrc:///screens/UiLoggerWindow.qml");
            var win = component.createObject(null);
            win.visible = true;
            LibNrvWorkerApi.signalLogLineAdded("[2s] <WARNING> The proxy of Firefox could not be read.");
            wait(700);
            save(win.logView, "22-log-window");
            win.destroy();
        }

        // The buttons that change the session while a step runs, and an enrolment server's
        // refusal with markup in it, shown as written.
        function test_stepRunningAndServerText() {
            start(1);
            status(100); status(103); status(900); status(901);
            status(300); status(301);
            LibNrvWorkerApi.stepRunning = true;
            shoot("25-credentials-step-running");
            main.state = "showSideBar";
            shoot("26-side-menu-step-running");
            main.state = "hideSideBar";
            status(400); status(500); status(501);
            settle();
            LibNrvWorkerApi.signalToFixRefreshed();
            shoot("28-fix-settings-step-running");
            LibNrvWorkerApi.stepRunning = false;
            LibNrvWorkerApi.signalStatusUpdateLong(4176, "Enrolment refused: <b>your account</b> may not enrol " +
                                                   "more devices. <img src=\"http://192.0.2.1/x.png\"> Call 0100 200 300.");
            shoot("27-server-text");
        }

        // Failures that name their cause, each with the support file at hand: a critical error, a
        // failed connect on a profile without a credentials form (Retry only), an unreachable
        // NetworkManager, a configuration that fits no system and one that is empty.
        function test_failures() {
            var failures = [
                { name: "28-critical-error", phase: 600, code: 2 },
                { name: "29-connection-failed-no-credentials-form", phase: 600, code: 13, changeable: false },
                { name: "30-network-manager-unreachable", phase: 1000, code: 30 },
                { name: "31-configuration-broken", phase: 900, code: 3 },
                { name: "32-configuration-empty", phase: 100, code: 16 }
            ];
            for (var i = 0; i < failures.length; ++i) {
                start(1);
                LibNrvWorkerApi.credentialsChangeable = failures[i].changeable !== false;
                status(100); status(103);
                status(failures[i].phase);
                LibNrvWorkerApi.signalError(failures[i].code);
                shoot(failures[i].name);
            }
        }

        function test_zz_highDensity() {
            start(2);
            status(100); status(103); status(900); status(901);
            shoot("23-network-selection-scale-2");
            status(300); status(301);
            shoot("24-credentials-scale-2");
            root.width = 320;
            root.height = 480;
        }
    }
}
