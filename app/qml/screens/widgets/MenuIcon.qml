import QtQuick 2.6
import Vantrel.StyleSingleton 1.0

// Three rounded bars, one seventh of the height apart.
Rectangle {
    id: menuIcon_Id
    color: "transparent"

    Repeater {
        model: 3
        Rectangle {
            x: 1 * StyleSingleton.displayScale
            width: menuIcon_Id.width - 2 * StyleSingleton.displayScale
            height: 3 * StyleSingleton.displayScale
            radius: height / 2
            y: menuIcon_Id.height / 7 * (2 * index + 1) + (menuIcon_Id.height / 7 - height) / 2
            color: StyleSingleton.foregroundColor
        }
    }
}
