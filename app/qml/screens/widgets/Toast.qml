import QtQuick 2.6

// A passing message: fades in, stays, fades out.
Rectangle {
    id: toast_Id

    property bool selfDestroying: false
    property real time: defaultTime
    readonly property real defaultTime: 3000
    readonly property real fadeTime: 300
    property real margin: 10
    property alias text: toastText_Id.text
    property alias textColor: toastText_Id.color
    // Long texts wrap at this width instead of running off the window.
    property real maxTextWidth: 100000

    // The whole display time, fades included, never shorter than the two fades.
    function displayTimeFor(duration) {
        if (duration === undefined || duration === null)
            return defaultTime;
        return Math.max(duration, 2 * fadeTime);
    }

    function show(text, duration) {
        toastText_Id.text = text;
        time = displayTimeFor(duration);
        toastAnimation_Id.restart();
    }

    function showWithTextColor(text, duration, textColor) {
        toastText_Id.color = textColor;
        show(text, duration);
    }

    width: toastText_Id.width + 2 * margin
    height: toastText_Id.height + 2 * margin
    radius: margin
    color: "#616161"
    opacity: 0
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined

    Text {
        id: toastText_Id
        x: toast_Id.margin
        y: toast_Id.margin
        color: "white"
        font.bold: true
        width: Math.min(implicitWidth, toast_Id.maxTextWidth)
        wrapMode: Text.WordWrap
    }

    SequentialAnimation {
        id: toastAnimation_Id
        NumberAnimation { target: toast_Id; property: "opacity"; to: 0.9; duration: toast_Id.fadeTime }
        PauseAnimation { duration: toast_Id.time - 2 * toast_Id.fadeTime }
        NumberAnimation { target: toast_Id; property: "opacity"; to: 0; duration: toast_Id.fadeTime }
        ScriptAction {
            script: {
                if (toast_Id.selfDestroying)
                    toast_Id.destroy();
            }
        }
    }

    Accessible.role: Accessible.HelpBalloon
    Accessible.name: toastText_Id.text
}
