import QtQuick 2.0

// The parts of the application window the frame uses: its size and place, and close().
QtObject {
    property real x: 0
    property real y: 0
    property real width: 320
    property real height: 480
    property bool closed: false
    function close() { closed = true; }
}
