import QtQuick
import Tarvik

// The borderless button: only its background changes while pressed.
TVButton {
    font: Theme.typography.bodySmall
    foreground: Theme.colors.textSecondary
    pressedBackground: Theme.colors.bgHover
    horizontalPadding: 12
    verticalPadding: 6
    radius: 6
}
