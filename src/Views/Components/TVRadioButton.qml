import QtQuick
import QtQuick.Templates as T
import Tarvik

// One choice of several, with its label after it; the chosen one shows a dot in the accent.
T.RadioButton {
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
        radius: width / 2
        color: Theme.colors.bgCard
        border.color: control.checked ? Theme.colors.brandAccent : (control.visualFocus ? Theme.colors.borderActive : Theme.colors.border)
        border.width: control.checked ? 1.5 : 1

        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: Theme.colors.brandAccent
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
