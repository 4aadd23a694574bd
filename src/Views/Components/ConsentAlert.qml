import QtQuick
import QtQuick.Controls
import Tarvik

// Asks before text goes somewhere new: the question, what goes where, the answer that keeps it
// back ("Not now") and the one that allows it ("Allow"). Shown while `shown` is true; every way it
// closes other than allowing (the other button, Escape) reports declined().
Popup {
    id: alert

    property bool shown
    property string title
    property string message
    property string allowText: "Allow"
    property string declineText: "Not now"

    signal allowed()
    signal declined()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    padding: 20
    modal: true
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
            alert.declined();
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
            objectName: "alertTitle"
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
                objectName: "alertDecline"
                width: Math.max(128, implicitWidth)
                text: alert.declineText
                onClicked: alert.close()
            }
            TVButtonPrimary {
                objectName: "alertAllow"
                width: Math.max(128, implicitWidth)
                text: alert.allowText
                onClicked: alert.allowed()
            }
        }
    }
}
