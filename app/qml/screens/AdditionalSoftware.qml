import QtQuick 2.6
import QtQuick.Layouts 1.3
import QtQuick.Controls 1.4
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StyleSingleton 1.0
import "widgets"
import "/supporting/FocusChain.js" as FocusChain
import "javascript/AdditionalSoftware.js" as AdditionalSoftwareJs
import "/supporting/Logger.js" as Logger
import "/supporting/Utils.js" as Utils

// Software the network needs: install it, download it by hand, or skip it.
Rectangle {
    id: additionalSoftware_Id
    objectName: "AdditionalSoftware"
    color: "#FAFAFA"

    property alias headerText: header_Id
    property alias listArea: listArea_Id
    property alias downloadButton: download_Id
    property alias skipButton: skip_Id
    property alias installButton: install_Id
    readonly property var activityStack: Stack.view ? Stack.view : parent
    readonly property var menuButton: activityStack && activityStack.menuButton ? activityStack.menuButton : null

    function automaticInstall() { return AdditionalSoftwareJs.mAutomaticInstall; }
    function focusChain() { return [listArea_Id, download_Id, skip_Id, install_Id]; }
    function focusOnFirstWidget() { listArea_Id.forceKeyboardFocus(); }
    function focusOnLastWidget() { FocusChain.focusLast(focusChain(), menuButton); }

    Component.onCompleted: AdditionalSoftwareJs.init()
    Stack.onStatusChanged: {
        if (Stack.status === Stack.Active)
            listArea_Id.forceActiveFocus();
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5 * StyleSingleton.displayScale
        spacing: 5 * StyleSingleton.displayScale

        Text {
            id: header_Id
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: 12 * StyleSingleton.displayScale
            color: StyleSingleton.stackTextColor
        }

        FocusableListView {
            id: listArea_Id
            Layout.fillWidth: true
            Layout.fillHeight: true
            scaleFactor: StyleSingleton.displayScale
            Keys.onTabPressed: FocusChain.next(this, additionalSoftware_Id.focusChain(), additionalSoftware_Id.menuButton)
            Keys.onBacktabPressed: { if (additionalSoftware_Id.menuButton) additionalSoftware_Id.menuButton.forceActiveFocus(); }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 5 * StyleSingleton.displayScale
            FlatButton {
                id: download_Id
                buttonText: qsTr("Download Manually")
                Layout.minimumWidth: parent.width / 2
                onClicked: AdditionalSoftwareJs.downloadManuallyClicked()
                Keys.onTabPressed: FocusChain.next(this, additionalSoftware_Id.focusChain(), additionalSoftware_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, additionalSoftware_Id.focusChain(), additionalSoftware_Id.menuButton)
            }
            FlatButton {
                id: skip_Id
                buttonText: qsTr("Skip")
                onClicked: AdditionalSoftwareJs.skipClicked()
                Keys.onTabPressed: FocusChain.next(this, additionalSoftware_Id.focusChain(), additionalSoftware_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, additionalSoftware_Id.focusChain(), additionalSoftware_Id.menuButton)
            }
            FlatButton {
                id: install_Id
                buttonText: qsTr("Install")
                onClicked: AdditionalSoftwareJs.installClicked()
                Keys.onTabPressed: FocusChain.next(this, additionalSoftware_Id.focusChain(), additionalSoftware_Id.menuButton)
                Keys.onBacktabPressed: FocusChain.previous(this, additionalSoftware_Id.focusChain(), additionalSoftware_Id.menuButton)
            }
        }
    }
}
