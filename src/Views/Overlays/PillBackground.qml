import QtQuick

// The pill's fill and its inner edge (a line wholly inside the shape): near black in use,
// near black or a translucent light capsule when idle.
Item {
    id: background

    property real radius: 12
    property bool idle: true
    property bool dark: true

    readonly property color fill: !idle ? Qt.rgba(0.05, 0.05, 0.05, 1)
                                        : dark ? Qt.rgba(0.06, 0.06, 0.06, 1)
                                               : Qt.rgba(0.22, 0.22, 0.24, 0.55)
    readonly property real edgeWidth: !idle ? 0.8 : dark ? 0.75 : 1
    readonly property real edgeTop: !idle ? 0.10 : dark ? 0.09 : 0.55
    readonly property real edgeBottom: !idle ? 0.10 : dark ? 0.01 : 0.08

    Rectangle {
        anchors.fill: parent
        radius: background.radius
        color: background.fill
    }

    Canvas {
        id: edge
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const inset = background.edgeWidth / 2
            const w = width - 2 * inset
            const h = height - 2 * inset
            const r = Math.max(Math.min(background.radius - inset, w / 2, h / 2), 0)
            const gradient = context.createLinearGradient(0, 0, 0, height)
            gradient.addColorStop(0, Qt.rgba(1, 1, 1, background.edgeTop))
            gradient.addColorStop(1, Qt.rgba(1, 1, 1, background.edgeBottom))
            context.strokeStyle = gradient
            context.lineWidth = background.edgeWidth
            context.beginPath()
            context.roundedRect(inset, inset, w, h, r, r)
            context.stroke()
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections {
            target: background
            function onIdleChanged() { edge.requestPaint() }
            function onDarkChanged() { edge.requestPaint() }
            function onRadiusChanged() { edge.requestPaint() }
        }
    }
}
