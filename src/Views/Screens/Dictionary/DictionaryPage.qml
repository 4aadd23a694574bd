import QtQuick
import QtQuick.Templates as T
import Tarvik

// The user dictionary: the header with the rule count and "Add Rule", a card on how rules differ
// from what Tarvik learns, and the rules as cards, newest first (or, without rules, an invitation
// to add one). The rule editor and the delete confirmation open over the page.
Item {
    id: page

    required property DictionaryViewModel viewModel

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 20 + 24
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        Column {
            id: column
            x: 24
            y: 20
            width: scroll.width - 48
            spacing: 24

            Item {
                id: header
                width: parent.width
                implicitHeight: Math.max(titles.implicitHeight, headerAdd.implicitHeight)

                Column {
                    id: titles
                    width: parent.width - headerAdd.width - 16
                    spacing: 4
                    Text {
                        text: "Dictionary"
                        textFormat: Text.PlainText
                        font: Theme.typography.displayLarge
                        color: Theme.colors.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "ruleCount"
                        visible: page.viewModel.hasRules
                        text: page.viewModel.ruleCount
                        textFormat: Text.PlainText
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                }
                AddRuleButton {
                    id: headerAdd
                    objectName: "addRule"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: page.viewModel.addRule()
                }
            }

            Rectangle {
                id: explainer
                objectName: "explainer"
                width: parent.width
                implicitHeight: explainerRow.implicitHeight + 32
                radius: 12
                color: Theme.colors.brandAccentSoft

                Item {
                    id: explainerRow
                    x: 16
                    y: 16
                    width: parent.width - 32
                    implicitHeight: Math.max(explainerTexts.implicitHeight, openKnowledge.implicitHeight)

                    SymbolIcon {
                        id: wand
                        y: 1
                        symbol: "wand.and.stars"
                        size: 14
                        color: Theme.colors.brandAccent
                    }
                    Column {
                        id: explainerTexts
                        x: wand.width + 12
                        width: parent.width - x - 12 - openKnowledge.width - 12
                        spacing: 4
                        Text {
                            width: parent.width
                            text: "Turn what you say into the text you want"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.typography.labelLarge
                            color: Theme.colors.textPrimary
                        }
                        Text {
                            width: parent.width
                            text: "Say \u201Cmy email\u201D and Tarvik types your address, or fix a name it keeps mishearing. Rules work on this computer."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.typography.captionSmall
                            color: Theme.colors.textMuted
                        }
                        Text {
                            objectName: "learnedSummary"
                            width: parent.width
                            topPadding: 2
                            text: page.viewModel.learnedSummary
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.typography.captionSmall
                            color: Theme.colors.textSecondary
                        }
                    }
                    TVButtonGhost {
                        id: openKnowledge
                        objectName: "openKnowledge"
                        anchors.right: parent.right
                        text: "Open Knowledge"
                        onClicked: page.viewModel.openKnowledge()
                    }
                }
            }

            Column {
                objectName: "emptyState"
                visible: !page.viewModel.hasRules
                width: parent.width
                topPadding: 60
                spacing: 20

                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "character.book.closed"
                    size: 52
                    color: Theme.colors.textMuted
                    opacity: 0.4
                }
                Column {
                    width: parent.width
                    spacing: 8
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "No rules yet"
                        textFormat: Text.PlainText
                        font: Theme.typography.displaySmall
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Add your first rule to replace a spoken phrase with any text."
                        textFormat: Text.PlainText
                        font: Theme.typography.bodyMedium
                        color: Theme.colors.textSecondary
                    }
                }
                AddRuleButton {
                    objectName: "emptyAddRule"
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalPadding: 16
                    verticalPadding: 9
                    onClicked: page.viewModel.addRule()
                }
            }

            Column {
                objectName: "ruleList"
                visible: page.viewModel.hasRules
                width: parent.width
                spacing: 12
                Repeater {
                    model: page.viewModel.rules
                    delegate: DictionaryRuleCard {
                        objectName: "rule-" + trigger
                        width: parent ? parent.width : 0
                        onToggled: isEnabled => page.viewModel.setRuleEnabled(ruleId, isEnabled)
                        onEditRequested: page.viewModel.editRule(ruleId)
                        onDeleteRequested: page.viewModel.requestDeletion(ruleId)
                    }
                }
            }
        }
    }

    // Built anew for each opening, so every opening starts from its rule. Given its editor once
    // rather than bound, and let go of before the editor is.
    Loader {
        id: editorLoader
        objectName: "editorLoader"
    }
    Connections {
        target: page.viewModel
        function onEditorChanged() {
            editorLoader.source = "";
            if (page.viewModel.editor)
                editorLoader.setSource(Qt.resolvedUrl("DictionaryEntryEditor.qml"), {"editor": page.viewModel.editor});
        }
    }
    Connections {
        target: editorLoader.item
        function onCancelled() {
            page.viewModel.closeEditor();
        }
    }

    ConfirmationAlert {
        objectName: "deleteConfirmation"
        shown: page.viewModel.isConfirmingDeletion
        title: "Delete Rule?"
        message: page.viewModel.deletionMessage
        actionText: "Delete"
        onConfirmed: page.viewModel.confirmDeletion()
        onCancelled: page.viewModel.cancelDeletion()
    }
}
