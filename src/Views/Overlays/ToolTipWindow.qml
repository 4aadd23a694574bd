import QtQuick
import QtQuick.Window
import Tarvik

// A tooltip as a window of its own beside its anchor, so the small recorder panel never clips it;
// it looks as every other tooltip does.
Window {
    id: tip

    property bool shown: false
    property Item anchor
    property string text

    flags: Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus | Qt.WindowTransparentForInput
    color: "transparent"
    width: label.implicitWidth
    height: label.implicitHeight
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

    TVToolTipLabel {
        id: label
        text: tip.text
    }
}
