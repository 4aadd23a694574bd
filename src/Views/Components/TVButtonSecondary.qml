import QtQuick
import Tarvik

// The tinted secondary button.
TVButton {
    font: Theme.typography.bodyMedium
    foreground: Theme.colors.textPrimary
    background: Theme.colors.bgHover
    horizontalPadding: 16
    verticalPadding: 10
    radius: 8
    pressedOpacity: 0.8
}
