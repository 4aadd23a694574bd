import QtQuick

// The up-and-down chevron pair that marks a chip as a menu.
Item {
    id: icon

    required property var view
    property color color: Qt.rgba(1, 1, 1, 0.45)

    width: 8
    height: 10

    Column {
        anchors.centerIn: parent
        spacing: 1
        Repeater {
            model: [true, false]
            Canvas {
                id: chevron
                width: 7
                height: 4
                onPaint: {
                    const context = getContext("2d")
                    context.reset()
                    const points = icon.view.chevronPoints(width - 1.4, height - 1.4, modelData)
                    context.translate(0.7, 0.7)
                    context.strokeStyle = icon.color
                    context.lineWidth = 1.35
                    context.lineCap = "round"
                    context.lineJoin = "round"
                    context.beginPath()
                    context.moveTo(points[0].x, points[0].y)
                    context.lineTo(points[1].x, points[1].y)
                    context.lineTo(points[2].x, points[2].y)
                    context.stroke()
                }
            }
        }
    }
}
