import QtQuick
import QtQuick.Controls
import Tarvik

// The question before a destructive action: a title that asks, a message that says what goes,
// "Cancel" and the action. It is shown exactly while `asking` is true; choosing the action
// reports accepted(), and every way it closes without that (Cancel, Escape) reports dismissed().
Popup {
    id: alert

    property bool asking
    property string title
    property string message
    property string actionText

    signal accepted()
    signal dismissed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 40 : 400, 400)
    padding: 20
    modal: true
    closePolicy: Popup.CloseOnEscape
    // Opened and closed by hand, not bound: a close by Escape would break a binding.
    onAskingChanged: asking ? open() : close()
    Component.onCompleted: if (asking) open()
    // Only when the alert closed by itself: the owner's state clears `asking` either way.
    onClosed: {
        if (asking)
            dismissed();
    }

    background: Rectangle {
        radius: 12
        color: Theme.colors.bgCard
        border.color: Theme.colors.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    contentItem: Column {
        spacing: 16

        Column {
            width: parent.width
            spacing: 6
            Text {
                width: parent.width
                text: alert.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.displaySmall
                color: Theme.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: alert.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.bodyMedium
                color: Theme.colors.textSecondary
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TVButtonSecondary {
                objectName: alert.objectName + "-cancel"
                text: "Cancel"
                onClicked: alert.dismissed()
            }
            TVButtonPrimary {
                objectName: alert.objectName + "-confirm"
                text: alert.actionText
                background: Theme.colors.accentError
                foreground: "#FFFFFF"
                onClicked: alert.accepted()
            }
        }
    }
}
