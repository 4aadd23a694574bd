import QtQuick
import QtQuick.Window
import Tarvik

// A tooltip as a window of its own beside its anchor, so the small recorder panel never clips it.
Window {
    id: tip

    property bool shown: false
    property Item anchor
    property string text

    flags: Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus | Qt.WindowTransparentForInput
    color: "transparent"
    width: label.implicitWidth + 16
    height: label.implicitHeight + 10
    visible: shown && text.length > 0 && delay.elapsed

    Timer {
        id: delay
        property bool elapsed: false
        interval: 700
        running: tip.shown
        onRunningChanged: if (!running) elapsed = false
        onTriggered: {
            const place = tip.anchor.mapToGlobal(0, 0)
            tip.x = place.x
            tip.y = place.y - tip.height - 6
            elapsed = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Qt.rgba(0.12, 0.12, 0.12, 0.95)
        border.color: Qt.rgba(1, 1, 1, 0.15)
        Text {
            textFormat: Text.PlainText
            id: label
            anchors.centerIn: parent
            text: tip.text
            font: Theme.typography.caption
            color: "white"
        }
    }
}
