import QtQuick
import Tarvik

// A speech model's speed and accuracy side by side, each bar 148 wide. The bars grow from empty
// once `appeared` turns true.
Row {
    id: bars

    required property real speed
    required property string speedTier
    required property real accuracy
    required property string accuracyTier
    required property bool appeared

    spacing: 22
    topPadding: 2

    MetricBar {
        objectName: "speedBar"
        width: 148
        label: "Speed"
        tier: bars.speedTier
        value: bars.speed
        tint: Theme.colors.textSecondary
        appeared: bars.appeared
    }
    MetricBar {
        objectName: "accuracyBar"
        width: 148
        label: "Accuracy"
        tier: bars.accuracyTier
        value: bars.accuracy
        tint: Theme.colors.textSecondary
        appeared: bars.appeared
    }
}
