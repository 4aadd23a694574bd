import QtQuick
import Tarvik

// Stands above a Knowledge tab's lists while learning from edits is off: what that means, and a
// button that turns it on. The tab decides when it shows and what "Turn on" does.
Rectangle {
    id: notice

    signal turnOn()

    implicitHeight: Math.max(sentence.implicitHeight, turnOnButton.implicitHeight) + 32
    radius: 12
    color: Theme.colors.brandAccentSoft

    Text {
        id: sentence
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 32 - turnOnButton.width - 12
        text: "Learning from your edits is off, so nothing here is used or added. What was learned is kept."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
    }
    TVButtonSecondary {
        id: turnOnButton
        objectName: "learningOffTurnOn"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: "Turn on"
        Accessible.name: "Turn on learning from your edits"
        onClicked: notice.turnOn()
    }
}
