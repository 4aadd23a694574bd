import QtQuick
import Tarvik

// Records a global shortcut: a click starts listening for modifiers and one key, Escape or a
// click elsewhere stops without a change, and the cross beside it clears the shortcut.
Column {
    id: recorder

    required property ShortcutRecorderModel model
    property string accessibleName

    spacing: 4

    Row {
        spacing: 6

        Item {
            id: field
            objectName: "recorderField"
            width: 160
            height: 32
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: recorder.accessibleName
            Accessible.description: label.text
            Accessible.onPressAction: recorder.start()

            Keys.onPressed: event => { event.accepted = recorder.model.press(event.key, event.modifiers); }
            // While recording, a key that is a shortcut elsewhere in the window is recorded too.
            Keys.onShortcutOverride: event => { event.accepted = recorder.model.isRecording; }
            onActiveFocusChanged: {
                if (!activeFocus) {
                    recorder.model.cancelRecording();
                }
            }

            TVFieldBackground {
                anchors.fill: parent
                focused: recorder.model.isRecording
            }
            Text {
                id: label
                objectName: "recorderText"
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                verticalAlignment: Text.AlignVCenter
                text: recorder.model.isRecording ? "Type shortcut"
                    : recorder.model.shortcutText !== "" ? recorder.model.shortcutText : "Record shortcut"
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: recorder.model.shortcutText !== "" && !recorder.model.isRecording ? Theme.colors.textPrimary
                                                                                         : Theme.colors.textMuted
                elide: Text.ElideRight
            }
            TapHandler {
                onTapped: recorder.start()
            }
        }
        Item {
            objectName: "recorderClear"
            width: 20
            height: 32
            visible: recorder.model.shortcutText !== "" && !recorder.model.isRecording
            Accessible.role: Accessible.Button
            Accessible.name: "Clear shortcut"
            Accessible.onPressAction: recorder.model.clear()

            SymbolIcon {
                anchors.centerIn: parent
                size: 14
                symbol: "xmark.circle.fill"
                color: Theme.colors.textMuted
            }
            TapHandler {
                onTapped: recorder.model.clear()
            }
        }
    }
    Text {
        objectName: "recorderRefusal"
        width: 186
        visible: text !== ""
        text: recorder.model.refusal
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.accentError
        wrapMode: Text.Wrap
    }

    function start() {
        recorder.model.startRecording();
        field.forceActiveFocus();
    }
}
