import QtQuick
import QtQuick.Templates as T
import Tarvik

// The tooltip of a control, shown above it while the pointer rests on it, in the theme:
//
//     TVToolTip { visible: hover.hovered; text: "Remove this note" }
T.ToolTip {
    id: tip

    x: parent ? (parent.width - width) / 2 : 0
    y: -height - 4
    margins: 6
    padding: 0
    delay: 700
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent
    implicitWidth: contentItem.implicitWidth
    implicitHeight: contentItem.implicitHeight

    contentItem: TVToolTipLabel {
        text: tip.text
    }
    background: null
}
