import QtQuick
import Tarvik

// The suggestion panel's content while a suggestion is shown: the notes, the text and the row of
// key buttons. What it says and what the buttons do come from its view (WritingSuggestionView).
SuggestionPanelCard {
    id: card

    required property var view

    horizontalPadding: 14
    verticalPadding: 12
    spacing: 10

    Text {
        objectName: "continuationHint"
        visible: text.length > 0
        width: parent.width
        text: card.view.continuationHint
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        objectName: "screenNote"
        visible: text.length > 0
        width: parent.width
        text: card.view.screenNote
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "suggestion"
        width: parent.width
        text: card.view.text
        textFormat: Text.PlainText
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
        wrapMode: Text.Wrap
        maximumLineCount: 14
        elide: Text.ElideRight
    }
    Item {
        width: parent.width
        height: buttons.implicitHeight
        Row {
            id: buttons
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: card.view.buttons
                SuggestionActionButton {
                    required property var modelData
                    required property int index
                    objectName: "button" + index
                    anchors.verticalCenter: parent.verticalCenter
                    action: modelData
                    onTriggered: card.view.perform(index)
                }
            }
        }
        Text {
            objectName: "title"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: card.view.title
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }
}
