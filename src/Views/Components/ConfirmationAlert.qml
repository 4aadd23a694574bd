import QtQuick
import QtQuick.Controls
import Tarvik

// Asks before a destructive action: a question, what goes, "Cancel" and the action. Shown while
// `shown` is true; every way it closes other than the action (Cancel, Escape) reports cancelled().
Popup {
    id: alert

    property bool shown
    property string title
    property string message
    property string actionText

    signal confirmed()
    signal cancelled()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 320
    padding: 20
    modal: true
    // Escape reaches only a popup that has the focus.
    focus: true
    closePolicy: Popup.CloseOnEscape
    // Opened and closed rather than bound: closing by itself would break a binding of `visible`.
    onShownChanged: shown ? open() : close()
    Component.onCompleted: {
        if (shown)
            open();
    }
    onClosed: {
        if (alert.shown)
            alert.cancelled();
    }

    background: Rectangle {
        radius: 12
        color: Theme.colors.bgContent
        border.color: Theme.colors.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    contentItem: Column {
        spacing: 8

        Text {
            width: alert.availableWidth
            text: alert.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.typography.labelLarge
            color: Theme.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "alertMessage"
            width: alert.availableWidth
            text: alert.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
        }
        Item {
            width: 1
            height: 8
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            TVButtonSecondary {
                objectName: "alertCancel"
                width: 128
                text: "Cancel"
                onClicked: alert.close()
            }
            TVButton {
                objectName: "alertAction"
                width: 128
                text: alert.actionText
                font: Theme.typography.bodyMedium
                foreground: "#FFFFFF"
                background: Theme.colors.accentError
                horizontalPadding: 16
                verticalPadding: 10
                radius: 8
                pressedOpacity: 0.8
                onClicked: alert.confirmed()
            }
        }
    }
}
