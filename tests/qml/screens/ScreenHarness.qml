import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "qrc:///screens"

// The whole frame with the scripted worker, and the steps every screen test needs.
TestCase {
    id: harness
    when: windowShown

    property Item host: parent
    property var main: null
    property bool quitCalled: false

    Component { id: fakeWindowComponent; FakeWindow {} }
    Component { id: mainWindowComponent; MainWindow { width: 320; height: 480 } }

    function start(options) {
        LibNrvWorkerApi.reset();
        StyleSingleton.displayScale = 1;
        for (var key in options || {})
            LibNrvWorkerApi[key] = options[key];
        quitCalled = false;
        var win = createTemporaryObject(fakeWindowComponent, host);
        main = createTemporaryObject(mainWindowComponent, host, { appWindow: win, startOnCompleted: false });
        main.activityStack.slideDuration = 0;
        main.screenStack.slideDuration = 0;
        main.activityStack.quitApplication = function() { harness.quitCalled = true; };
        main.init();
        LibNrvWorkerApi.calls = [];
    }
    function stack() { return main.activityStack; }
    function top() { return stack().currentItem; }
    function settle() {
        wait(0);
        tryVerify(function() { return !stack().busy && !main.screenStack.busy && stack().topObjectName() === (top() ? top().objectName : ""); });
        wait(0);
    }
    function status(code) { LibNrvWorkerApi.signalStatusUpdate(code); settle(); }
    function error(code) { LibNrvWorkerApi.signalError(code); settle(); }
    function show(code, name) {
        status(code);
        compare(top().objectName, name);
        return top();
    }
    function callsSince(start) { return LibNrvWorkerApi.calls.slice(start); }
}
