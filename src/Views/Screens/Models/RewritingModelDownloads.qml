import QtQuick
import QtQuick.Layouts
import Tarvik

// Downloads into the local Ollama server: any model by name, or one of the suggested ones,
// which only fill in the name.
ColumnLayout {
    id: downloads

    required property RewritingModelSection section

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                text: "Download a model"
                font: Theme.typography.bodyMedium
                color: Theme.colors.textPrimary
            }
            TVTextField {
                objectName: "downloadField"
                Layout.fillWidth: true
                placeholderText: "Model name, e.g. qwen3.5:4b"
                text: downloads.section.modelToPull
                Accessible.name: "Model to download"
                onTextEdited: downloads.section.modelToPull = text
            }
        }
        TVButtonSecondary {
            objectName: "downloadButton"
            Layout.alignment: Qt.AlignBottom
            symbol: "arrow.down"
            text: downloads.section.downloadTitle
            enabled: downloads.section.canDownload
            opacity: enabled ? 1 : 0.5
            onClicked: downloads.section.download()
        }
    }

    Text {
        text: "Recommended for rewriting"
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
    Repeater {
        model: downloads.section.suggestedDownloads
        delegate: Rectangle {
            id: suggestion

            required property var modelData

            objectName: "suggestion_" + modelData.id
            Layout.fillWidth: true
            radius: 8
            color: Theme.colors.bgHover
            opacity: tap.pressed ? 0.8 : 1
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            Accessible.onPressAction: downloads.section.fillDownload(modelData.id)

            implicitHeight: names.implicitHeight + 20
            Column {
                id: names
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: identifier.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Text {
                    width: parent.width
                    text: suggestion.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textPrimary
                }
                Text {
                    width: parent.width
                    text: suggestion.modelData.detail
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
            Text {
                id: identifier
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: suggestion.modelData.id
                textFormat: Text.PlainText
                font: Theme.typography.monoSmall
                color: Theme.colors.textMuted
            }
            TapHandler {
                id: tap
                onTapped: downloads.section.fillDownload(suggestion.modelData.id)
            }
        }
    }
    Text {
        Layout.fillWidth: true
        text: "Pick one to fill in its name, then choose Download. Any Ollama model name works."
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
}
