import QtQuick
import Tarvik

// The invitation to go through the setup guide, until it is completed or put off.
Rectangle {
    id: reminder

    signal notNow()
    signal openGuide()

    implicitHeight: Math.max(texts.implicitHeight, openButton.implicitHeight) + 40
    radius: 16
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Theme.colors.border

    Column {
        id: texts
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 40 - notNowButton.width - openButton.width - 2 * 16
        spacing: 4
        Text {
            width: parent.width
            text: "Finish setting up Tarvik"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.labelLarge
            color: Theme.colors.textPrimary
        }
        Text {
            width: parent.width
            text: "A short guide to how Tarvik helps you, which model it uses, and what it may read and learn."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
        }
    }
    TVButtonGhost {
        id: notNowButton
        objectName: "reminderNotNow"
        anchors.right: openButton.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: "Not now"
        onClicked: reminder.notNow()
    }
    TVButtonPrimary {
        id: openButton
        objectName: "reminderOpenGuide"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: "Open setup guide"
        onClicked: reminder.openGuide()
    }
}
