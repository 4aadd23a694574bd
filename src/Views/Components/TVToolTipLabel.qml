import QtQuick
import Tarvik

// The look of every tooltip: its text on a card with a hairline border, in the theme, wrapped at
// a reading width.
Rectangle {
    id: box
    objectName: "toolTip"

    property string text

    implicitWidth: label.width + 16
    implicitHeight: label.implicitHeight + 10
    radius: 6
    color: Theme.colors.bgCard
    border.color: Theme.colors.border

    Text {
        id: label
        x: 8
        y: 5
        width: Math.min(implicitWidth, 280)
        text: box.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.caption
        color: Theme.colors.textPrimary
    }
}
