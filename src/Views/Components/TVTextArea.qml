import QtQuick
import QtQuick.Templates as T
import Tarvik

// Several lines of text on the card colour; put it in a ScrollView for text longer than it.
T.TextArea {
    id: area

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    padding: 10
    font: Theme.typography.bodyMedium
    color: enabled ? Theme.colors.textPrimary : Theme.colors.textDisabled
    placeholderTextColor: Theme.colors.textMuted
    selectionColor: Theme.colors.brandAccent
    selectedTextColor: "#FFFFFF"
    wrapMode: TextEdit.Wrap

    Text {
        x: area.leftPadding
        y: area.topPadding
        width: area.width - area.leftPadding - area.rightPadding
        text: area.placeholderText
        textFormat: Text.PlainText
        font: area.font
        color: area.placeholderTextColor
        wrapMode: Text.Wrap
        visible: !area.length && !area.preeditText
    }

    background: TVFieldBackground {
        implicitWidth: 240
        implicitHeight: 72
        focused: area.activeFocus
        enabled: area.enabled
    }
}
