import QtQuick 2.6
import QtQuick.Layouts 1.3
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0

// The header: the menu button at the left and the banner in the middle.
Rectangle {
    id: activityUpperField_Id

    property alias menuButton: menuButton_Id
    property alias banner: banner_Id
    readonly property bool brandedBanner: StyleSingleton.chosenBrandingPath !== ""

    color: StyleSingleton.backgroundColor

    MenuButton {
        id: menuButton_Id
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        // As far from the left edge as from the top.
        anchors.leftMargin: (activityUpperField_Id.height - height) / 2
    }

    Image {
        id: banner_Id
        anchors.top: parent.top
        anchors.topMargin: 5 * StyleSingleton.displayScale
        anchors.horizontalCenter: parent.horizontalCenter
        height: Math.max(activityUpperField_Id.height - 10 * StyleSingleton.displayScale, 1)
        width: Math.min(implicitWidth, activityUpperField_Id.width - 2 * (menuButton_Id.x + menuButton_Id.width) - 10 * StyleSingleton.displayScale)
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        source: "qrc:/images/logo.png"
        Accessible.role: Accessible.Graphic
        Accessible.name: activityUpperField_Id.brandedBanner ? "your organizations branding image" : qsTr("%1 logo").arg(LibNrvWorkerApi.productName())
    }

    Connections {
        target: StyleSingleton
        function onChosenBrandingPathChanged() { bannerSwap_Id.restart(); }
    }
    SequentialAnimation {
        id: bannerSwap_Id
        NumberAnimation { target: banner_Id; property: "opacity"; to: 0; duration: 750 }
        PropertyAction { target: banner_Id; property: "source"; value: StyleSingleton.chosenBrandingPath }
        NumberAnimation { target: banner_Id; property: "opacity"; to: 1; duration: 750 }
    }
}
