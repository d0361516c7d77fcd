import QtQuick 2.6

// Pushed on the activity stack so that the busy view underneath shows through.
Rectangle {
    objectName: "TransparentScreen"
    color: "transparent"
    Accessible.ignored: true

    function focusOnFirstWidget() {}
    function focusOnLastWidget() {}
}
