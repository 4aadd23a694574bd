import QtQuick
import Tarvik

// Opens the sheet of an instruction's earlier versions; `title` names the instruction.
TVButton {
    property string title

    text: "Earlier versions"
    symbol: "clock.arrow.circlepath"
    font: Theme.typography.captionSmall
    foreground: Theme.colors.textMuted
    pressedBackground: Theme.colors.bgHover
    horizontalPadding: 4
    verticalPadding: 2
    radius: 4
    helpText: "See and restore earlier versions of this instruction"
    Accessible.name: "Earlier versions: " + title
}
