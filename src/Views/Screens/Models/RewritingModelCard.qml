import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The model card of the rewriting tab: whether rewriting is on, the model asked for with its
// test, the local downloads, and the models the provider lists.
SettingsSection {
    id: card

    required property RewritingModelSection section

    SettingsSectionHeader {
        icon: "text.badge.star"
        title: "Rewriting model"
        subtitle: "Edits each transcript before Tarvik pastes it"
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "rewritingStatus"
                    text: card.section.rewritingStatus
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                }
                Text {
                    Layout.fillWidth: true
                    text: "Turn it on or off and choose how it rewrites on the Rewriting page."
                    wrapMode: Text.Wrap
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
            TVButtonGhost {
                objectName: "openRewritingButton"
                text: "Open Rewriting"
                onClicked: card.section.openRewriting()
            }
        }

        ColumnLayout {
            visible: card.section.showsModelField
            Layout.fillWidth: true
            spacing: 6

            Text {
                text: card.section.modelLabel
                font: Theme.typography.bodyMedium
                color: Theme.colors.textPrimary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                TVTextField {
                    objectName: "modelField"
                    Layout.fillWidth: true
                    placeholderText: card.section.modelPlaceholder
                    text: card.section.model
                    Accessible.name: card.section.modelLabel
                    onTextEdited: card.section.model = text
                    // Return tests even what the button would not.
                    onAccepted: card.section.test()
                }
                TVButtonSecondary {
                    objectName: "testButton"
                    symbol: "checkmark.seal"
                    text: card.section.testTitle
                    enabled: card.section.canTestConnection
                    opacity: enabled ? 1 : 0.5
                    onClicked: card.section.test()
                }
            }
            Text {
                Layout.fillWidth: true
                text: card.section.modelHelp
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
        }

        RowLayout {
            objectName: "updateNotice"
            visible: card.section.showsModelField && card.section.updateNotice.length > 0
            Layout.fillWidth: true
            spacing: 6
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                symbol: "arrow.up.circle"
                size: 12
                color: Theme.colors.accentWarning
            }
            Text {
                Layout.fillWidth: true
                text: card.section.updateNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.accentWarning
            }
        }

        RewritingModelDownloads {
            visible: card.section.showsDownload
            Layout.fillWidth: true
            section: card.section
        }

        ColumnLayout {
            visible: card.section.showsModelList
            Layout.fillWidth: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: card.section.listTitle
                    textFormat: Text.PlainText
                    font: Theme.typography.bodyMedium
                    color: Theme.colors.textPrimary
                }
                Spinner {
                    objectName: "removingSpinner"
                    visible: card.section.isDeletingModel
                    size: 12
                    lineWidth: 2
                    tint: Theme.colors.textMuted
                }
            }
            Text {
                objectName: "emptyListText"
                visible: text.length > 0
                Layout.fillWidth: true
                text: card.section.emptyListText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
            TVTextField {
                objectName: "modelSearch"
                visible: card.section.showsSearch
                Layout.fillWidth: true
                placeholderText: card.section.searchPlaceholder
                text: card.section.searchQuery
                Accessible.name: card.section.searchPlaceholder
                onTextEdited: card.section.searchQuery = text
            }
            Text {
                objectName: "noMatchText"
                visible: text.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                text: card.section.noMatchText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
            ListView {
                objectName: "modelList"
                visible: count > 0
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 320)
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: card.section.rows
                T.ScrollBar.vertical: TVScrollBar {
                    policy: T.ScrollBar.AlwaysOn
                }
                delegate: RewritingModelRow {
                    required property var modelData
                    width: ListView.view.width - 12
                    row: modelData
                    section: card.section
                }
            }
        }

        Text {
            visible: card.section.showsLocalRuntimeNote
            Layout.fillWidth: true
            text: "Manage downloaded models in LM Studio or llama.cpp."
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }
}
