import QtQuick

// The red recording dot with a ring that grows from it and fades, once every 1.4 s; a click on
// its circle asks the pill to stop (or start) the recording.
Item {
    id: dot

    property bool pulsing: false
    readonly property color recordingRed: Qt.rgba(1.0, 0.27, 0.24, 1)
    signal clicked()

    width: 24
    height: 24

    Rectangle {
        id: glow
        anchors.centerIn: parent
        width: 18
        height: 18
        radius: 9
        color: Qt.rgba(1.0, 0.27, 0.24, 0.18)
    }

    Rectangle {
        id: ring
        anchors.centerIn: parent
        width: 10
        height: 10
        radius: 5
        color: "transparent"
        border.color: Qt.rgba(1.0, 0.27, 0.24, 0.35)
        border.width: 2.5
        scale: 1
        opacity: 0.9
        ParallelAnimation {
            running: dot.pulsing
            loops: Animation.Infinite
            onStopped: { ring.scale = 1; ring.opacity = 0.9 }
            NumberAnimation { target: ring; property: "scale"; from: 1; to: 2.1; duration: 1400; easing.type: Easing.OutQuad }
            NumberAnimation { target: ring; property: "opacity"; from: 0.9; to: 0; duration: 1400; easing.type: Easing.OutQuad }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 10
        height: 10
        radius: 5
        color: dot.recordingRed
    }

    HoverHandler { id: hover }
    ToolTipWindow {
        shown: hover.hovered
        text: "Recording. Click or press the dictation key to stop."
        anchor: dot
    }

    TapHandler {
        // Only the circle takes clicks, not the corners of its frame.
        onTapped: (point) => {
            const dx = point.position.x - dot.width / 2
            const dy = point.position.y - dot.height / 2
            if (dx * dx + dy * dy <= dot.width * dot.width / 4)
                dot.clicked()
        }
    }
}
