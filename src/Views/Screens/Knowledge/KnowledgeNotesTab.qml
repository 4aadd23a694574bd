import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The Knowledge page's Notes tab: how many notes there are with the search and "Forget all
// notes…", a line while notes are being written, then the notes in one card per kind (or why there
// are none), and where notes come from.
Item {
    id: tab

    required property KnowledgeNotesTabModel viewModel

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        Column {
            id: column
            objectName: "notesColumn"
            x: 24
            width: scroll.width - 48
            spacing: 16

            Item {
                width: parent.width
                implicitHeight: Math.max(summaryText.implicitHeight, searchField.implicitHeight)

                Text {
                    id: summaryText
                    objectName: "notesSummary"
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.viewModel.summary
                    textFormat: Text.PlainText
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    visible: tab.viewModel.hasNotes

                    TVTextField {
                        id: searchField
                        objectName: "notesSearch"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(220, column.width - summaryText.implicitWidth - forgetButton.width - 36)
                        placeholderText: "Search notes"
                        Accessible.name: "Search notes"
                        text: tab.viewModel.search
                        onTextEdited: tab.viewModel.search = text
                    }
                    TVButtonGhost {
                        id: forgetButton
                        objectName: "forgetAllNotes"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Forget all notes\u2026"
                        onClicked: tab.viewModel.asksToForget = true
                    }
                }
            }

            Row {
                objectName: "notesLearning"
                visible: tab.viewModel.isLearning
                spacing: 8
                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 12
                    lineWidth: 1.5
                    tint: Theme.colors.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Writing notes from what you finished\u2026"
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textSecondary
                }
            }

            SettingsSection {
                objectName: "notesEmptyState"
                visible: !tab.viewModel.hasNotes
                width: parent.width

                Column {
                    Layout.fillWidth: true
                    // The card spans the column like a card with a heading does.
                    readonly property bool stretchesCard: true
                    spacing: 8

                    Text {
                        text: "No notes yet"
                        textFormat: Text.PlainText
                        font: Theme.typography.labelLarge
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        objectName: "notesEmptyDetail"
                        width: parent.width
                        text: tab.viewModel.emptyDetail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                    Item {
                        visible: tab.viewModel.offersOpenWriting
                        width: openWriting.implicitWidth
                        height: openWriting.implicitHeight + 4
                        TVButtonSecondary {
                            id: openWriting
                            objectName: "openWriting"
                            y: 4
                            text: "Open Writing"
                            onClicked: tab.viewModel.openWriting()
                        }
                    }
                }
            }

            KnowledgeEmptyState {
                objectName: "notesNoMatch"
                visible: tab.viewModel.showsNoMatch
                width: parent.width
                title: tab.viewModel.noMatchTitle
                detail: "Search covers what each note is about, what it says, and its other names."
            }

            Repeater {
                model: tab.viewModel.sections
                SettingsSection {
                    id: section
                    required property string kind
                    required property string kindTitle
                    required property string kindExplanation
                    required property string kindIcon
                    required property KnowledgeNoteRows notes
                    objectName: "notesSection-" + kind

                    SettingsSectionHeader {
                        icon: section.kindIcon
                        title: section.kindTitle
                        subtitle: section.kindExplanation
                    }
                    Column {
                        Layout.fillWidth: true
                        Repeater {
                            model: section.notes
                            Column {
                                id: entry
                                required property var note
                                required property int index
                                width: parent.width
                                topPadding: index > 0 ? 10 : 0

                                Rectangle {
                                    objectName: "noteDivider"
                                    visible: entry.index > 0
                                    width: parent.width
                                    height: 1
                                    color: Theme.colors.border
                                }
                                Item {
                                    visible: entry.index > 0
                                    width: 1
                                    height: 10
                                }
                                KnowledgeEntryRow {
                                    width: parent.width
                                    note: entry.note
                                    onToggle: tab.viewModel.toggle(entry.note.id)
                                    onRemove: tab.viewModel.remove(entry.note.id)
                                    onOpenInHistory: historyID => tab.viewModel.openInHistory(historyID)
                                }
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "notesFooter"
                width: parent.width
                text: "Notes come from the dictations and messages you finish. Tarvik keeps where and when it saw them, never the text. A note that nothing confirms fades and is removed after 180 days."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
        }
    }

    ConfirmationAlert {
        objectName: "forgetNotesConfirmation"
        shown: tab.viewModel.asksToForget
        title: "Forget everything Tarvik has noted?"
        message: "All notes are removed, along with anything still waiting to be read. Style and words stay."
        actionText: "Forget all notes"
        onConfirmed: tab.viewModel.forgetAll()
        onCancelled: tab.viewModel.asksToForget = false
    }
}
