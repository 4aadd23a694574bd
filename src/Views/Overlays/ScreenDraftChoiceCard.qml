import QtQuick
import QtQuick.Controls
import Tarvik

// The suggestion panel's content while it asks where a screen draft should continue: the
// question, the recognised lines with the proposed place marked, and the three key buttons. What
// it says and what clicks do come from its view (ScreenDraftChoiceView).
SuggestionPanelCard {
    id: card

    required property var view

    horizontalPadding: 14
    verticalPadding: 14
    spacing: 12
    // A moved mark comes as a new view.
    onViewChanged: Qt.callLater(list.centreMarkedLine)

    Text {
        objectName: "question"
        width: parent.width
        text: card.view.question
        textFormat: Text.PlainText
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
        wrapMode: Text.Wrap
    }
    Text {
        width: parent.width
        text: card.view.explanation
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
    Text {
        width: parent.width
        text: card.view.selectionNote
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
    Flickable {
        id: list
        objectName: "lineList"
        width: parent.width
        height: card.view.listHeight
        contentWidth: width
        contentHeight: rows.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        // The marked line in the middle of the list, as far as the list can scroll.
        function centreMarkedLine() {
            const row = lines.itemAt(card.view.markedLine)
            if (!row)
                return
            const middle = row.y + row.height / 2 - height / 2
            contentY = Math.max(0, Math.min(middle, contentHeight - height))
        }
        onContentHeightChanged: centreMarkedLine()

        Column {
            id: rows
            width: list.width
            spacing: 6
            Repeater {
                id: lines
                model: card.view.lines
                Rectangle {
                    id: row
                    required property string modelData
                    required property int index
                    readonly property bool marked: index === card.view.markedLine
                    objectName: "line" + index
                    width: rows.width
                    height: Math.max(22, line.height + 14)
                    radius: 5
                    color: marked ? Theme.colors.bgSelected : "transparent"

                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData
                    Accessible.description: card.view.lineHint
                    Accessible.onPressAction: card.view.chooseLineEnd(index)

                    ScreenDraftLineView {
                        id: line
                        x: 7
                        y: 7
                        width: row.width - 14
                        height: implicitHeight
                        text: row.modelData
                        position: row.marked ? card.view.markedCharacter : undefined
                        color: Theme.colors.textPrimary
                        caretColor: Theme.colors.brandAccent
                        Accessible.ignored: true
                        onSelected: (character) => card.view.select(row.index, character)
                    }
                }
            }
        }
    }
    Text {
        width: parent.width
        text: card.view.instructions
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
        wrapMode: Text.Wrap
    }
    Item {
        width: parent.width
        height: confirm.implicitHeight
        Row {
            spacing: 10
            SuggestionActionButton {
                id: confirm
                objectName: "confirm"
                action: card.view.buttons[0]
                onTriggered: card.view.perform(0)
            }
            SuggestionActionButton {
                objectName: "page"
                action: card.view.buttons[1]
                onTriggered: card.view.perform(1)
            }
        }
        SuggestionActionButton {
            objectName: "cancel"
            anchors.right: parent.right
            action: card.view.buttons[2]
            onTriggered: card.view.perform(2)
        }
    }
}
