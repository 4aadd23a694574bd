import QtQuick
import QtQuick.Layouts
import Tarvik

// The text of one rewrite instruction, typed in place. The text follows `instruction`; each edit
// is reported with edited() only when it differs from it, so the setting's own echo of a
// keystroke leaves the caret where it is.
TVTextArea {
    id: editor

    property string instruction
    // It grows with its text from this height on.
    property real minimumHeight

    signal edited(string text)

    Layout.fillWidth: true
    implicitHeight: Math.max(minimumHeight, contentHeight + topPadding + bottomPadding)
    text: instruction
    textFormat: TextEdit.PlainText
    font: Theme.typography.bodySmall
    padding: 8
    background: Rectangle {
        radius: 8
        color: Theme.colors.bgHover
    }
    onTextChanged: {
        if (text !== instruction)
            edited(text);
    }
}
