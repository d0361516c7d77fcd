.import "Logger.js" as Logger

var brandingObject = null;

function jsBrandUi() {
    brandingObject = Qt.createQmlObject("import QtQuick 2.0; import Vantrel.Branding 1.0;  Branding {}", styleSingleton_Id);
    if (brandingObject === null || brandingObject === undefined) {
        Logger.logError("Unable to create the branding object!  Will use the default UI branding!");
        return;
    }
    if (!brandingObject.getBrandingData(brandingDoneCallback)) {
        Logger.logError("Unable to start the thread to parse the branding data!  Will use the default UI branding!");
        brandingObject.destroy();
        brandingObject = null;
    }
}

function brandingDoneCallback() {
    Logger.logDebug("Branding thread has finished running!");
    if (brandingObject === null)
        return;

    var background = brandingObject.backgroundColor;
    if (background !== "" && background !== "#607D8B") {
        Logger.logDebug("Changing background color to '" + background + "'.");
        styleSingleton_Id.chosenBackgroundColor = background;
        styleSingleton_Id.backgroundAnimation.start();
        styleSingleton_Id.buttonHoverColor = shadeColor(background, .30);
        styleSingleton_Id.buttonPressColor = shadeColor(background, -.30);
    }

    // Only black replaces the default white text: every icon then needs its black variant.
    var foreground = brandingObject.foregroundColor;
    if (foreground === "#000000") {
        Logger.logDebug("Changing foreground color '" + foreground + "'.");
        styleSingleton_Id.chosenSpinnerPath = "qrc:/images/blackSpinner.gif";
        styleSingleton_Id.chosenSpinnerHDPath = "qrc:/images/blackSpinner_HD.gif";
        styleSingleton_Id.fixPath = "qrc:/images/blackFix.png";
        styleSingleton_Id.refreshPath = "qrc:/images/blackRefresh.png";
        styleSingleton_Id.userPath = "qrc:/images/blackUser.png";
        styleSingleton_Id.lockPath = "qrc:/images/blackLock.png";
        styleSingleton_Id.arrowPath = "qrc:/images/blackArrow.png";
        styleSingleton_Id.chosenForegroundColor = foreground;
        styleSingleton_Id.foregroundAnimation.start();
    }

    var image = brandingObject.imagePath;
    if (image !== "") {
        Logger.logDebug("Changing branding logo to path '" + image + "'.");
        styleSingleton_Id.chosenBrandingPath = image;
    }

    brandingObject.destroy();
    brandingObject = null;
}

// Moves each channel the given share of the way to white (positive) or black (negative).
function shadeColor(color, percent) {
    Logger.logDebug("Executing shadeColor...");
    var f = parseInt(String(color).slice(1), 16);
    var t = percent < 0 ? 0 : 255;
    var p = percent < 0 ? percent * -1 : percent;
    var R = f >> 16;
    var G = (f >> 8) & 0x00FF;
    var B = f & 0x0000FF;
    return "#" + (0x1000000 + (Math.round((t - R) * p) + R) * 0x10000
                  + (Math.round((t - G) * p) + G) * 0x100
                  + (Math.round((t - B) * p) + B)).toString(16).slice(1);
}
