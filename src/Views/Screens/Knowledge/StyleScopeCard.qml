import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// What Tarvik learned of the user's style in one kind of field and language: the measured habits,
// the style guide and how it came about, the notes the habits give rewriting, the run in
// progress or the last one, and what is kept. Keeps no state; its two buttons only tell the owner.
Rectangle {
    id: card

    // A scope map of KnowledgeStyleTabModel.
    required property var scope

    signal history()
    signal forget()

    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Qt.alpha(Theme.colors.border, 0.5)

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item {
                implicitWidth: 18
                implicitHeight: 18
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: card.scope.icon
                    size: 13
                    color: Theme.colors.textMuted
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Text {
                    objectName: "scopeTitle"
                    Layout.fillWidth: true
                    text: card.scope.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.typography.labelLarge
                    color: Theme.colors.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: card.scope.language
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
            TVButton {
                objectName: "scopeHistory"
                text: "Earlier versions"
                symbol: "clock.arrow.circlepath"
                font: Theme.typography.captionSmall
                foreground: Theme.colors.textMuted
                onClicked: card.history()
            }
            TVButtonGhost {
                objectName: "scopeForget"
                text: "Forget"
                TVToolTip {
                    visible: forgetHover.hovered
                    text: "Forget the learned style, guide, and kept dictations for this kind of field"
                }
                onClicked: card.forget()
                HoverHandler {
                    id: forgetHover
                }
            }
        }

        ColumnLayout {
            objectName: "scopeHabits"
            Layout.fillWidth: true
            visible: card.scope.habits.length > 0
            spacing: 6
            Repeater {
                model: card.scope.habits
                RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                    Text {
                        objectName: "habitDescription"
                        text: modelData.description
                        textFormat: Text.PlainText
                        font: Theme.typography.captionSmall
                        color: Theme.colors.textMuted
                    }
                }
            }
        }

        StyleNoteBox {
            objectName: "guideBox"
            visible: card.scope.guideNotes.length > 0
            title: "Style guide"
            notes: card.scope.guideNotes
            footer: card.scope.guideFooter
        }
        StyleNoteBox {
            objectName: "measuredBox"
            visible: card.scope.measuredNotes.length > 0
            title: "Measured from your edits"
            notes: card.scope.measuredNotes
        }

        RowLayout {
            objectName: "scopeLearning"
            Layout.fillWidth: true
            visible: card.scope.isLearning
            spacing: 8
            Spinner {
                size: 12
                lineWidth: 1.5
                tint: Theme.colors.textSecondary
            }
            Text {
                Layout.fillWidth: true
                text: "Learning from recent dictations…"
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textSecondary
            }
        }
        RowLayout {
            objectName: "scopeRun"
            Layout.fillWidth: true
            visible: !card.scope.isLearning && card.scope.runText !== ""
            spacing: 6
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                symbol: card.scope.runIcon
                size: 11
                color: card.scope.runIconMuted ? Theme.colors.textMuted : Theme.colors.textSecondary
            }
            Text {
                objectName: "scopeRunText"
                Layout.fillWidth: true
                text: card.scope.runText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textSecondary
            }
        }

        Text {
            objectName: "scopeStorage"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.scope.storage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }
}
