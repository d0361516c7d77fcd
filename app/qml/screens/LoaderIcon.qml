import QtQuick 2.6
import Vantrel.StyleSingleton 1.0

// The busy view behind the activity stack: a spinner and what the wizard is doing.
Rectangle {
    id: loaderIcon_Id

    property string text: qsTr("Loading Configuration . . .")
    readonly property bool highDensity: StyleSingleton.displayScale >= 2
    readonly property string defaultSpinner: highDensity ? "qrc:/images/spinner_HD.gif" : "qrc:/images/spinner.gif"
    readonly property string brandedSpinner: highDensity ? StyleSingleton.chosenSpinnerHDPath : StyleSingleton.chosenSpinnerPath
    property alias spinner: spinner_Id
    property alias statusText: statusText_Id

    color: StyleSingleton.backgroundColor

    AnimatedImage {
        id: spinner_Id
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -statusText_Id.height
        source: loaderIcon_Id.defaultSpinner
        // The HD image has twice the pixels for the same size on screen.
        width: sourceSize.width * (loaderIcon_Id.highDensity ? 0.25 : 0.5) * StyleSingleton.displayScale
        height: sourceSize.height * (loaderIcon_Id.highDensity ? 0.25 : 0.5) * StyleSingleton.displayScale
        playing: loaderIcon_Id.visible
        Accessible.role: Accessible.Animation
        Accessible.name: "Please wait animation"
    }

    Text {
        id: statusText_Id
        anchors.top: spinner_Id.bottom
        anchors.topMargin: 5 * StyleSingleton.displayScale
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 5 * StyleSingleton.displayScale
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: loaderIcon_Id.text
        font.pixelSize: 12 * StyleSingleton.displayScale
        color: StyleSingleton.foregroundColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.readOnly: true
    }

    // A branded spinner fades in in place of the default one.
    onBrandedSpinnerChanged: {
        if (brandedSpinner !== "")
            spinnerSwap_Id.restart();
    }
    SequentialAnimation {
        id: spinnerSwap_Id
        NumberAnimation { target: spinner_Id; property: "opacity"; to: 0; duration: 750 }
        PropertyAction { target: spinner_Id; property: "source"; value: loaderIcon_Id.brandedSpinner }
        NumberAnimation { target: spinner_Id; property: "opacity"; to: 1; duration: 750 }
    }
}
