import QtQuick
import Tarvik

// A speech model's speed and accuracy one above the other across the full width, drawn filled
// at once.
Column {
    id: bars

    required property real speed
    required property string speedTier
    required property real accuracy
    required property string accuracyTier

    spacing: 16

    MetricBar {
        objectName: "speedBar"
        width: bars.width
        label: "Speed"
        tier: bars.speedTier
        value: bars.speed
        tint: Theme.colors.textSecondary
    }
    MetricBar {
        objectName: "accuracyBar"
        width: bars.width
        label: "Accuracy"
        tier: bars.accuracyTier
        value: bars.accuracy
        tint: Theme.colors.textSecondary
    }
}
