import QtQuick
import Tarvik

// One measure of a speech model on a scale of 0 to 10: its label and tier word over a bar that
// fills to the value. Until `appeared` the bar is empty, and it grows when that turns true.
Column {
    id: metric

    required property string label
    required property string tier
    required property real value
    required property color tint
    property bool appeared: true

    spacing: 6

    Row {
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: metric.label
            textFormat: Text.PlainText
            font: Theme.typography.uiBold(9)
            color: Theme.colors.textMuted
        }
        Text {
            objectName: "metricTier"
            anchors.verticalCenter: parent.verticalCenter
            text: metric.tier
            textFormat: Text.PlainText
            font: Theme.typography.uiBold(11)
            color: metric.tint
        }
    }
    Item {
        width: metric.width
        height: 6
        Rectangle {
            anchors.fill: parent
            radius: 3
            color: Theme.colors.textPrimary
            opacity: 0.07
        }
        Rectangle {
            objectName: "metricFill"
            height: parent.height
            radius: 3
            width: metric.appeared ? parent.width * metric.value / 10 : 0
            color: metric.tint
            opacity: 0.7
            Behavior on width {
                // Settles quickly with hardly an overshoot, as a well-damped spring does.
                NumberAnimation { duration: 600; easing.type: Easing.OutCubic }
            }
        }
    }
}
