import QtQuick
import QtQuick.Templates as T
import Tarvik

// A one-line text field on the card colour, outlined in the accent while it has the focus.
T.TextField {
    id: field

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    leftPadding: 10
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7
    font: Theme.typography.bodyMedium
    color: enabled ? Theme.colors.textPrimary : Theme.colors.textDisabled
    placeholderTextColor: Theme.colors.textMuted
    selectionColor: Theme.colors.brandAccent
    selectedTextColor: "#FFFFFF"
    verticalAlignment: TextInput.AlignVCenter

    Text {
        id: placeholder
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        text: field.placeholderText
        textFormat: Text.PlainText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: field.verticalAlignment
        elide: Text.ElideRight
        visible: !field.length && !field.preeditText
    }

    background: TVFieldBackground {
        implicitWidth: 200
        focused: field.activeFocus
        enabled: field.enabled
    }
}
