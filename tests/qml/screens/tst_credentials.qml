import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0

Item {
    width: 320
    height: 480

    ScreenHarness {
        name: "Credentials"

        function form(fields) {
            start({ credentialForm: fields, interfaces: [{ friendly: "W", os: "wlan0", type: 2 }] });
            status(1001);
            return show(301, "CredentialsForm");
        }

        function test_formTexts_data() {
            return [
                { tag: "defaults", fields: {}, instructions: "", user: "Username", password: "Password", link: false },
                { tag: "link without text", fields: { HelpLinkUrl: "https://help.example/reset" }, link: true, linkText: "Forgot your password?" },
                { tag: "link with text", fields: { HelpLinkUrl: "https://help.example/reset", HelpLinkText: "Reset it here" }, link: true, linkText: "Reset it here" },
                { tag: "labels", fields: { UsernameLabel: "Student number", PasswordLabel: "PIN", Instructions: "Sign in." },
                  instructions: "Sign in.", user: "Student number", password: "PIN", link: false },
                { tag: "default name wins over the label", fields: { UsernameLabel: "Student number", DefaultUsername: "jdoe" }, user: "jdoe", link: false }
            ];
        }
        function test_formTexts(data) {
            var screen = form(data.fields);
            if (data.instructions !== undefined)
                compare(screen.instructionsText.text, data.instructions);
            if (data.user !== undefined)
                compare(screen.usernameField.placeholderText, data.user);
            if (data.password !== undefined)
                compare(screen.passwordField.placeholderText, data.password);
            compare(screen.helpLink.visible, data.link);
            if (data.link)
                compare(screen.helpLink.text, data.linkText);
            compare(screen.usernameField.text, "", "a placeholder is never a value");
            verify(screen.usernameField.activeFocus);
        }

        function test_emptyFieldsAreRefusedBeforeTheWorker_data() {
            return [
                { tag: "both empty", user: "", password: "" },
                { tag: "only the name", user: "jdoe", password: "" },
                { tag: "only the password", user: "", password: "secret" },
                { tag: "a bare return", user: "\n", password: "secret" }
            ];
        }
        function test_emptyFieldsAreRefusedBeforeTheWorker(data) {
            var screen = form({ DefaultUsername: "jdoe" });
            screen.submitCredentials(data.user, data.password);
            compare(screen.errorText.text, "Both the user name and password fields must be populated.");
            compare(LibNrvWorkerApi.callsStartingWith("setCredentials").length, 0);
            verify(!LibNrvWorkerApi.called("execute"));
        }

        function test_rejectedNameShowsTheRequirementText() {
            var screen = form({});
            LibNrvWorkerApi.credentialsAccepted = false;
            screen.usernameField.text = "jdoe";
            screen.passwordField.text = "s3cret";
            screen.nextButton.clicked();
            compare(screen.errorText.text, "Your user name does not meet the requirements for this network.  Please try again.");
            verify(!LibNrvWorkerApi.called("execute"));
        }

        function test_acceptedCredentialsRunTheStepAndStayOutOfTheLog() {
            var screen = form({});
            screen.usernameField.text = "jdoe";
            screen.passwordField.text = "s3cret-pw";
            screen.nextButton.clicked();
            compare(LibNrvWorkerApi.calls.slice(-2), ["setCredentials(jdoe,s3cret-pw,true)", "execute"]);
            compare(top().objectName, "CredentialsForm");
            verify(!LibNrvWorkerApi.logged("s3cret-pw"), "the password never reaches a log line");
            compare(screen.passwordField.echoMode, TextInput.Password);
        }

        // A double press of Next: the first runs the step; the second, while it runs, reaches
        // nothing and shows no false refusal of the user name.
        function test_nextIsNotOfferedWhileAStepRuns() {
            var screen = form({});
            screen.usernameField.text = "jdoe";
            screen.passwordField.text = "s3cret";
            verify(screen.nextButton.enabled);
            mouseClick(screen.nextButton);
            compare(LibNrvWorkerApi.callsStartingWith("setCredentials").length, 1);
            LibNrvWorkerApi.stepRunning = true;
            LibNrvWorkerApi.credentialsAccepted = false;
            verify(!screen.nextButton.enabled);
            mouseClick(screen.nextButton);
            screen.submitCredentials("jdoe", "s3cret");
            compare(LibNrvWorkerApi.callsStartingWith("setCredentials").length, 1);
            compare(LibNrvWorkerApi.callsStartingWith("execute").length, 1);
            compare(screen.errorText.text, "");
            LibNrvWorkerApi.stepRunning = false;
            verify(screen.nextButton.enabled);
        }

        function test_leavingTheNameFieldDecoratesIt() {
            var screen = form({});
            LibNrvWorkerApi.decoratedSuffix = "@example.edu";
            screen.usernameField.forceActiveFocus();
            screen.usernameField.text = "jdoe";
            screen.passwordField.forceActiveFocus();
            compare(screen.usernameField.text, "jdoe@example.edu");
            LibNrvWorkerApi.decoratedSuffix = "";
            screen.usernameField.forceActiveFocus();
            screen.usernameField.text = "kim";
            screen.passwordField.forceActiveFocus();
            compare(screen.usernameField.text, "kim", "an empty answer leaves the field alone");
        }

        // Next moves the focus on while its step runs: the worker is busy then and would refuse
        // (two lines in every run's log), and the step decorates the name itself.
        function test_theNameIsNotDecoratedWhileAStepRuns() {
            var screen = form({});
            LibNrvWorkerApi.decoratedSuffix = "@example.edu";
            screen.usernameField.forceActiveFocus();
            screen.usernameField.text = "jdoe";
            LibNrvWorkerApi.stepRunning = true;
            screen.passwordField.forceActiveFocus();
            compare(LibNrvWorkerApi.callsStartingWith("getDecoratedUsername").length, 0);
            compare(screen.usernameField.text, "jdoe");
        }

        function test_forgotPasswordOpensTheBrowser() {
            var screen = form({ HelpLinkUrl: "https://help.example/reset" });
            mouseClick(screen.helpLink);
            verify(LibNrvWorkerApi.called("launchBrowser(https://help.example/reset)"));
            LibNrvWorkerApi.browserLaunches = false;
            mouseClick(screen.helpLink);
            verify(LibNrvWorkerApi.logged("Unable to launch a browser to show the help URL!"));
        }

        function test_firstScreenHasNoBack() {
            start({ credentialForm: {} });
            var screen = show(301, "CredentialsForm");
            verify(!screen.backButton.visible);
        }

        function test_tabSkipsTheMissingLink() {
            var screen = form({});
            screen.usernameField.forceActiveFocus();
            keyClick(Qt.Key_Tab);
            verify(screen.passwordField.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(screen.backButton.activeFocus, "no link: straight to Back");
            keyClick(Qt.Key_Tab);
            verify(screen.nextButton.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(main.menuButton.activeFocus);
        }

        // Change Username & Password on the outcome brings a new, empty form.
        function test_changeCredentialsGivesAFreshForm() {
            var screen = form({});
            screen.usernameField.text = "jdoe";
            LibNrvWorkerApi.selectedInterface = { FriendlyName: "W", OsName: "wlan0", InterfaceType: 1 };
            LibNrvWorkerApi.credentialsChangeable = true;
            status(600);
            error(13);
            top().changeCredentialsButton.clicked();
            compare(LibNrvWorkerApi.calls.slice(-2), ["goBackToPhase(300)", "execute"]);
            compare(main.progressBar.bubbleModel.count, 0);
            var fresh = show(301, "CredentialsForm");
            verify(fresh !== screen);
            compare(fresh.usernameField.text, "");
        }
    }
}
