import QtQuick
import QtQuick.Layouts
import Tarvik

// One tab of the Models page as a card: its symbol, its title and a line on what the tab has
// chosen now, on a pale fill while selected. The whole card takes the click.
Rectangle {
    id: card

    property string title
    property string icon
    property string summary
    property bool isSelected

    signal clicked()

    implicitHeight: content.implicitHeight + 20
    radius: 10
    color: isSelected ? Theme.colors.bgHover : "transparent"
    border.width: 1
    border.color: Theme.colors.borderSubtle
    clip: true

    Accessible.role: Accessible.PageTab
    Accessible.name: title + ": " + summary
    Accessible.selected: isSelected
    Accessible.onPressAction: card.clicked()

    RowLayout {
        id: content
        x: 14
        y: 10
        width: card.width - 28
        spacing: 10

        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            Layout.preferredWidth: 16
            symbol: card.icon
            size: 13
            color: card.isSelected ? Theme.colors.textPrimary : Theme.colors.textMuted
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                font: Theme.typography.bodyMedium
                color: card.isSelected ? Theme.colors.textPrimary : Theme.colors.textSecondary
                elide: Text.ElideRight
            }
            Text {
                objectName: "summary"
                Layout.fillWidth: true
                text: card.summary
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
        }
    }
    TapHandler {
        onTapped: card.clicked()
    }
}
