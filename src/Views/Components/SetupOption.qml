import QtQuick
import QtQuick.Layouts
import Tarvik

// One answer of a single-choice question of the setup guide: a card with a radio marker, the
// title with an optional badge, and the sentences explaining it. The whole card takes clicks, a
// selected one too; the caller changes `isSelected` in answer to clicked().
Item {
    id: option

    property string title
    property string detail
    // No badge while empty.
    property string badge
    property bool isSelected

    signal clicked()

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32

    Accessible.role: Accessible.Button
    Accessible.name: badge ? title + ", " + badge + ". " + detail : title + ". " + detail
    Accessible.selected: isSelected
    Accessible.onPressAction: option.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: option.isSelected ? Theme.colors.bgSelected : Theme.colors.bgCard
        border.width: 1
        border.color: option.isSelected ? Theme.colors.borderActive : Theme.colors.borderSubtle
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            width: 16
            height: 16
            radius: 8
            color: "transparent"
            border.width: 1.5
            border.color: option.isSelected ? Theme.colors.brandAccent : Theme.colors.textMuted

            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: width / 2
                color: Theme.colors.brandAccent
                visible: option.isSelected
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4

            Row {
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.title
                    textFormat: Text.PlainText
                    font: Theme.typography.labelLarge
                    color: Theme.colors.textPrimary
                }
                Rectangle {
                    objectName: "setupOptionBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: option.badge !== ""
                    width: badgeText.implicitWidth + 14
                    height: badgeText.implicitHeight + 4
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.colors.borderSubtle
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: option.badge
                        textFormat: Text.PlainText
                        font: Theme.typography.badge
                        color: Theme.colors.textSecondary
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: option.detail
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
    TapHandler {
        onTapped: option.clicked()
    }
}
