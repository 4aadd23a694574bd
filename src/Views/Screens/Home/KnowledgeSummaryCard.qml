import QtQuick
import Tarvik

// What Tarvik knows of the writer: how many notes, style guides and learned words, and the latest
// things learned. Each of them, and "Open Knowledge", opens the Knowledge page.
ThemedCard {
    id: card

    required property string counts
    // Maps with "icon", "title", "detail", "age", "tab" and "tabHint", newest first.
    required property var events

    signal openKnowledge()
    signal openTab(string tab)

    padding: 24
    cornerRadius: 12

    Column {
        width: card.width - 2 * card.padding
        spacing: 18

        Item {
            width: parent.width
            implicitHeight: Math.max(titles.implicitHeight, openButton.implicitHeight)

            Column {
                id: titles
                width: parent.width - openButton.width - 12
                spacing: 4
                Text {
                    text: "What Tarvik knows"
                    textFormat: Text.PlainText
                    font: Theme.typography.displaySmall
                    color: Theme.colors.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "knowledgeCounts"
                    width: parent.width
                    text: card.counts
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                }
            }
            LinkButton {
                id: openButton
                objectName: "openKnowledge"
                anchors.right: parent.right
                y: 4
                text: "Open Knowledge"
                onClicked: card.openKnowledge()
            }
        }

        Text {
            objectName: "knowledgeEmpty"
            visible: card.events.length === 0
            width: parent.width
            text: "Nothing yet. As you dictate and write, Tarvik learns your words, your style, and the people and projects you write about."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.bodySmall
            color: Theme.colors.textMuted
        }

        Column {
            objectName: "knowledgeEvents"
            visible: card.events.length > 0
            width: parent.width

            Text {
                bottomPadding: 8
                text: "Recently learned"
                textFormat: Text.PlainText
                font: Theme.typography.captionBold
                color: Theme.colors.textMuted
            }
            Repeater {
                model: card.events
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: parent ? parent.width : 0

                    Item {
                        objectName: "knowledgeDivider"
                        visible: entry.index > 0
                        width: parent.width
                        height: 17
                        Rectangle {
                            y: 8
                            width: parent.width
                            height: 1
                            color: Theme.colors.borderSubtle
                        }
                    }
                    KnowledgeEventRow {
                        objectName: "knowledgeEvent-" + entry.index
                        width: parent.width
                        icon: entry.modelData.icon
                        title: entry.modelData.title
                        detail: entry.modelData.detail
                        age: entry.modelData.age
                        tabHint: entry.modelData.tabHint
                        onClicked: card.openTab(entry.modelData.tab)
                    }
                }
            }
        }
    }
}
