import QtQuick
import QtQuick.Templates as T
import Tarvik

// A check box with its label after it; the box fills with the accent when checked.
T.CheckBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
    spacing: 8
    font: Theme.typography.bodyMedium
    opacity: enabled ? 1 : 0.5

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 4
        color: control.checked ? Theme.colors.brandAccent : Theme.colors.bgCard
        border.color: control.checked ? Theme.colors.brandAccent : (control.visualFocus ? Theme.colors.borderActive : Theme.colors.border)

        SymbolIcon {
            anchors.centerIn: parent
            symbol: "checkmark"
            size: 12
            color: "#FFFFFF"
            visible: control.checked
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: Theme.colors.textPrimary
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
}
