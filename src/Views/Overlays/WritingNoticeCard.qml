import QtQuick
import Tarvik

// An actionable notice: headline, explanation, "Not now" and the action button at the trailing
// edge. Always as wide as the view says; its height follows the wrapped explanation.
SuggestionPanelCard {
    id: card

    required property var view

    width: view.width
    horizontalPadding: 14
    verticalPadding: 14
    spacing: 6

    Text {
        objectName: "title"
        width: parent.width
        text: card.view.title
        textFormat: Text.PlainText
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "message"
        width: parent.width
        text: card.view.message
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
        wrapMode: Text.Wrap
    }
    Item {
        width: parent.width
        height: buttons.implicitHeight + 4
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 8
            TVButtonGhost {
                objectName: "notNow"
                text: "Not now"
                onClicked: card.view.dismiss()
            }
            TVButtonSecondary {
                objectName: "action"
                text: card.view.action
                onClicked: card.view.performAction()
            }
        }
    }
}
