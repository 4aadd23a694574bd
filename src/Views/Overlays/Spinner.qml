import QtQuick

// A small spinning progress indicator, light on the dark pill.
Item {
    id: spinner

    property bool running: true
    width: 16
    height: 16

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            context.reset()
            context.lineWidth = 2
            context.lineCap = "round"
            context.strokeStyle = Qt.rgba(1, 1, 1, 0.25)
            context.beginPath()
            context.arc(width / 2, height / 2, width / 2 - 1.5, 0, 2 * Math.PI)
            context.stroke()
            context.strokeStyle = Qt.rgba(1, 1, 1, 0.9)
            context.beginPath()
            context.arc(width / 2, height / 2, width / 2 - 1.5, 0, Math.PI / 2)
            context.stroke()
        }
        RotationAnimator on rotation {
            running: spinner.running
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
