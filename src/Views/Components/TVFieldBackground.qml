import QtQuick
import Tarvik

// What the text controls and the combo box are drawn on: the card colour, a hairline, and the
// accent while the control has the focus.
Rectangle {
    property bool focused

    implicitHeight: 32
    radius: 8
    color: Theme.colors.bgCard
    opacity: enabled ? 1 : 0.6
    border.width: focused ? 1.5 : 1
    border.color: focused ? Theme.colors.borderActive : Theme.colors.border
}
