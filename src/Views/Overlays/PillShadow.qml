import QtQuick

// A soft black shadow under the pill, drawn as a few widening translucent capsules: no blur
// effect is needed, which keeps the software renderer and the window mask simple.
Item {
    id: shadow

    property real radius: 12
    property real shadowOpacity: 0.35
    property real shadowRadius: 8
    property real offsetY: 3
    readonly property int layers: 4

    Repeater {
        model: shadow.layers
        Rectangle {
            readonly property real spread: shadow.shadowRadius * (index + 1) / shadow.layers / 2
            x: -spread
            y: shadow.offsetY - spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.radius + spread
            color: Qt.rgba(0, 0, 0, shadow.shadowOpacity / shadow.layers)
        }
    }
}
