import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// One listed model: its name and notes, "Unload" while it is loaded, "Use" or its rewriting mark,
// and "Remove" for the local Ollama server.
Rectangle {
    id: rowItem

    required property var row
    required property RewritingModelSection section

    objectName: "modelRow_" + row.id
    implicitHeight: content.implicitHeight + 20
    radius: 8
    color: Theme.colors.bgHover

    RowLayout {
        id: content
        x: 10
        width: parent.width - 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "modelName"
                Layout.fillWidth: true
                text: rowItem.row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.typography.bodySmall
                color: Theme.colors.textPrimary
            }
            Text {
                visible: text.length > 0
                Layout.fillWidth: true
                text: rowItem.row.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
            Text {
                objectName: "usedForLearning"
                visible: rowItem.row.usedForLearning
                text: "Used for learning"
                font: Theme.typography.captionSmall
                color: Theme.colors.textSecondary
            }
            RowLayout {
                objectName: "loadedMark"
                visible: rowItem.row.loaded
                spacing: 4
                SymbolIcon {
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                    symbol: "memorychip"
                    size: 11
                    color: Theme.colors.textSecondary
                }
                Text {
                    text: "Loaded in memory"
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textSecondary
                }
            }
        }

        Spinner {
            objectName: "unloadingSpinner"
            visible: rowItem.row.unloading
            size: 12
            lineWidth: 2
            tint: Theme.colors.textMuted
        }
        TVButtonSecondary {
            objectName: "unloadButton"
            visible: rowItem.row.loaded && !rowItem.row.unloading
            text: "Unload"
            enabled: rowItem.row.canUnload
            opacity: enabled ? 1 : 0.5
            Accessible.name: "Unload " + rowItem.row.name + " from memory"
            TVToolTip {
                visible: unloadHover.hovered
                text: "Frees the memory this model uses until Tarvik next needs it"
            }
            onClicked: rowItem.section.unloadModel(rowItem.row.id)
            HoverHandler {
                id: unloadHover
            }
        }

        RowLayout {
            objectName: "rewritingMark"
            visible: rowItem.row.selected
            spacing: 4
            SymbolIcon {
                Layout.preferredWidth: 11
                Layout.preferredHeight: 11
                symbol: "checkmark"
                size: 11
                color: Theme.colors.accentSuccess
            }
            Text {
                text: "Used for rewriting"
                font: Theme.typography.captionSmall
                color: Theme.colors.accentSuccess
            }
        }
        TVButtonSecondary {
            objectName: "useButton"
            visible: !rowItem.row.selected
            symbol: "checkmark"
            text: "Use"
            enabled: rowItem.row.canUse
            opacity: enabled ? 1 : 0.5
            Accessible.name: "Use " + rowItem.row.name + " for rewriting"
            onClicked: rowItem.section.useModel(rowItem.row.id)
        }

        TVButtonSecondary {
            objectName: "removeButton"
            visible: rowItem.row.showsRemove
            symbol: "trash"
            text: "Remove"
            foreground: Theme.colors.accentError
            enabled: rowItem.row.canRemove
            opacity: enabled ? 1 : 0.5
            TVToolTip {
                visible: removeHover.hovered
                text: "Removes this model from Ollama"
            }
            onClicked: rowItem.section.askToRemove(rowItem.row.id)
            HoverHandler {
                id: removeHover
            }
        }
    }
}
