import QtQuick
import QtQuick.Layouts
import Tarvik

// One card of the model step: a provider or offer with its title, an optional badge and what it
// means, and on the right either the "Selected" mark or the card's button.
Item {
    id: choice

    property string title
    property string detail
    // No badge while empty.
    property string badge
    property bool isSelected
    // No button while empty, or while selected.
    property string actionTitle

    signal actionClicked()

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32

    Accessible.role: Accessible.Grouping
    Accessible.name: (badge ? title + ", " + badge : title) + ". " + detail + (isSelected ? ". Selected" : "")

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: choice.isSelected ? Theme.colors.bgSelected : Theme.colors.bgCard
        border.width: 1
        border.color: choice.isSelected ? Theme.colors.borderActive : Theme.colors.borderSubtle
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4

            Row {
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: choice.title
                    textFormat: Text.PlainText
                    font: Theme.typography.labelLarge
                    color: Theme.colors.textPrimary
                }
                Rectangle {
                    objectName: "choiceBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: choice.badge !== ""
                    width: badgeText.implicitWidth + 14
                    height: badgeText.implicitHeight + 4
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.colors.borderSubtle
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: choice.badge
                        textFormat: Text.PlainText
                        font: Theme.typography.badge
                        color: Theme.colors.textSecondary
                    }
                }
            }
            Text {
                objectName: "choiceDetail"
                Layout.fillWidth: true
                text: choice.detail
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Row {
            objectName: "choiceSelected"
            Layout.alignment: Qt.AlignTop
            visible: choice.isSelected
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 13
                symbol: "checkmark"
                color: Theme.colors.accentSuccess
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Selected"
                font: Theme.typography.labelMedium
                color: Theme.colors.accentSuccess
            }
        }
        TVButtonSecondary {
            objectName: "choiceAction"
            Layout.alignment: Qt.AlignTop
            visible: !choice.isSelected && choice.actionTitle !== ""
            text: choice.actionTitle
            Accessible.name: choice.actionTitle + " " + choice.title
            onClicked: choice.actionClicked()
        }
    }
}
