import QtQuick
import Tarvik

// A count of what was learned, leading to the tab that lists it: the tab's label, the count with
// its unit, and a line on what it covers. The whole card takes the click.
Rectangle {
    id: card

    // A card of KnowledgeOverviewTabModel.cards.
    required property var summary

    signal open()

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Qt.alpha(Theme.colors.border, 0.5)
    Accessible.role: Accessible.Button
    Accessible.name: summary.title + ", " + summary.value + " " + summary.unit + ", " + summary.detail
    Accessible.description: summary.hint
    Accessible.onPressAction: card.open()

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 6

        Item {
            width: parent.width
            height: label.implicitHeight

            Row {
                id: label
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: card.summary.icon
                    size: 13
                    color: Theme.colors.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.summary.title
                    textFormat: Text.PlainText
                    font: Theme.typography.labelMedium
                    color: Theme.colors.textSecondary
                }
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                symbol: "chevron.right"
                size: 11
                color: Theme.colors.textMuted
            }
        }
        Row {
            spacing: 6
            Text {
                id: value
                objectName: "cardValue"
                text: card.summary.value
                textFormat: Text.PlainText
                font: Theme.typography.displaySmall
                color: Theme.colors.textPrimary
            }
            Text {
                objectName: "cardUnit"
                anchors.baseline: value.baseline
                text: card.summary.unit
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
            }
        }
        Text {
            width: parent.width
            text: card.summary.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }
    TapHandler {
        onTapped: card.open()
    }
}
