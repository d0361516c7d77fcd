import QtQuick 2.6
import Vantrel.StyleSingleton 1.0

// A box whose corners each have their own radius; 0 gives a square corner, so two boxes can
// be joined into one rounded row.
Rectangle {
    id: flatAndRoundRect_Id

    property int topLeftRadius: 90
    property int bottomLeftRadius: 90
    property int topRightRadius: 90
    property int bottomRightRadius: 90
    property string borderColor: StyleSingleton.backgroundColor
    property string fillColor: StyleSingleton.backgroundColor
    property int borderWidth: 1
    property bool antialiasing: true

    color: "transparent"
    onFillColorChanged: roundCanvas_Id.requestPaint()
    onBorderColorChanged: roundCanvas_Id.requestPaint()

    Canvas {
        id: roundCanvas_Id
        anchors.fill: parent
        antialiasing: flatAndRoundRect_Id.antialiasing
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d");
            ctx.clearRect(0, 0, width, height);
            var b = flatAndRoundRect_Id.borderWidth / 2;
            var left = b, top = b, right = width - b, bottom = height - b;
            // A radius larger than half the box would fold the path over itself.
            var most = Math.max(0, Math.min(right - left, bottom - top) / 2);
            var tl = Math.min(flatAndRoundRect_Id.topLeftRadius, most);
            var tr = Math.min(flatAndRoundRect_Id.topRightRadius, most);
            var br = Math.min(flatAndRoundRect_Id.bottomRightRadius, most);
            var bl = Math.min(flatAndRoundRect_Id.bottomLeftRadius, most);
            ctx.beginPath();
            ctx.moveTo(left + tl, top);
            ctx.lineTo(right - tr, top);
            ctx.arcTo(right, top, right, top + tr, tr);
            ctx.lineTo(right, bottom - br);
            ctx.arcTo(right, bottom, right - br, bottom, br);
            ctx.lineTo(left + bl, bottom);
            ctx.arcTo(left, bottom, left, bottom - bl, bl);
            ctx.lineTo(left, top + tl);
            ctx.arcTo(left, top, left + tl, top, tl);
            ctx.closePath();
            ctx.fillStyle = flatAndRoundRect_Id.fillColor;
            ctx.fill();
            ctx.strokeStyle = flatAndRoundRect_Id.borderColor;
            ctx.lineWidth = flatAndRoundRect_Id.borderWidth;
            ctx.stroke();
        }
    }
}
