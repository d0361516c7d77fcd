import QtQuick 2.0
import Vantrel.LibNrvWorkerSingleton 1.0

// Hands back the stand-in's branding values from the event loop, as the loader's thread does.
Item {
    id: branding_Id
    property string backgroundColor: ""
    property string foregroundColor: ""
    property string imagePath: ""
    property var callback: null

    function getBrandingData(jsCallback) {
        callback = jsCallback;
        backgroundColor = LibNrvWorkerApi.branding.backgroundColor;
        foregroundColor = LibNrvWorkerApi.branding.foregroundColor;
        imagePath = LibNrvWorkerApi.branding.imagePath;
        done_Id.start();
        return true;
    }

    Timer { id: done_Id; interval: 0; onTriggered: branding_Id.callback() }
}
