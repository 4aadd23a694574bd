import QtQuick
import QtQuick.Layouts
import Tarvik

// The apps whose own instruction was removed but whose earlier versions are kept, each offering
// them for restoring. `instructions` are maps of "revisionId", "name" and
// "historyName" (as the sheet names the app).
ColumnLayout {
    id: saved

    property var instructions: []

    signal chosen(string revisionId)

    Layout.fillWidth: true
    spacing: 10

    Text {
        text: "Saved instructions not in use"
        textFormat: Text.PlainText
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
    }
    Text {
        Layout.fillWidth: true
        text: "These apps no longer have an instruction. Their earlier ones are saved, and you can restore one."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
    Repeater {
        model: saved.instructions
        RowLayout {
            id: savedRow
            required property var modelData
            objectName: "saved-" + modelData.revisionId
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "savedName"
                Layout.fillWidth: true
                text: savedRow.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.typography.bodySmall
                color: Theme.colors.textPrimary
            }
            EarlierVersionsButton {
                objectName: "savedHistory"
                title: savedRow.modelData.historyName
                helpText: ""
                onClicked: saved.chosen(savedRow.modelData.revisionId)
            }
        }
    }
}
