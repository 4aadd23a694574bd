import QtQuick
import Tarvik

// The filled primary button.
TVButton {
    font: Theme.typography.bodyMedium
    foreground: Theme.colors.bgApp
    background: Theme.colors.accentPrimary
    horizontalPadding: 16
    verticalPadding: 10
    radius: 8
    pressedOpacity: 0.8
}
