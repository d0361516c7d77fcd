import QtQuick 2.6
import Vantrel.StyleSingleton 1.0

// A rectangle with a dashed frame, the keyboard-focus mark of the focusable views.
Rectangle {
    id: dottedRect_Id

    property string borderColor: StyleSingleton.backgroundColor
    property int borderWidth: 1
    property int lineLength: 10
    property int spaceLength: 5
    property bool antialiasing: true
    property bool showLine: true
    property alias canvas: dottedCanvas_Id

    onShowLineChanged: dottedCanvas_Id.requestPaint()
    onBorderColorChanged: dottedCanvas_Id.requestPaint()

    // Returns the dashes of one edge as [x1, y1, x2, y2] each, so that the painting and its
    // tests agree on one rule: at least one dash, however short the edge.
    function dashesFor(x1, y1, x2, y2) {
        var stipple = lineLength + spaceLength;
        if (stipple <= 0)
            stipple = 16;
        var dx = x2 - x1;
        var dy = y2 - y1;
        var length = Math.sqrt(dx * dx + dy * dy);
        var count = Math.max(1, Math.floor(length / stipple));
        var stepX = dx / count;
        var stepY = dy / count;
        var share = lineLength / stipple;
        var dashes = [];
        for (var i = 0; i < count; ++i) {
            var sx = x1 + stepX * i;
            var sy = y1 + stepY * i;
            dashes.push([sx, sy, sx + stepX * share, sy + stepY * share]);
        }
        return dashes;
    }

    Canvas {
        id: dottedCanvas_Id
        anchors.fill: parent
        antialiasing: dottedRect_Id.antialiasing
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d");
            ctx.clearRect(0, 0, width, height);
            if (!dottedRect_Id.showLine)
                return;
            var half = dottedRect_Id.borderWidth / 2;
            var edges = [
                [0, half, width, half],
                [0, height - half, width, height - half],
                [half, 0, half, height],
                [width - half, 0, width - half, height]
            ];
            ctx.beginPath();
            for (var e = 0; e < edges.length; ++e) {
                var dashes = dottedRect_Id.dashesFor(edges[e][0], edges[e][1], edges[e][2], edges[e][3]);
                for (var d = 0; d < dashes.length; ++d) {
                    ctx.moveTo(dashes[d][0], dashes[d][1]);
                    ctx.lineTo(dashes[d][2], dashes[d][3]);
                }
            }
            ctx.strokeStyle = dottedRect_Id.borderColor;
            ctx.lineWidth = dottedRect_Id.borderWidth;
            ctx.stroke();
        }
    }
}
