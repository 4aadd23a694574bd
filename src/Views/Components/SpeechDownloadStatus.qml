import QtQuick
import QtQuick.Layouts
import Tarvik

// The state of one speech-model download: failed with the reason and "Try again", ready, or its
// progress. Shows what the status says; starts nothing unless "Try again" is pressed.
ColumnLayout {
    id: view

    required property SpeechDownloadStatusModel status

    spacing: 6

    Accessible.role: Accessible.StaticText
    Accessible.name: status.state === "failed" ? status.headline + ". " + status.errorText : status.headline

    RowLayout {
        visible: status.state !== "downloading"
        spacing: 6
        SymbolIcon {
            size: 12
            symbol: view.status.state === "failed" ? "exclamationmark.triangle" : "checkmark.circle.fill"
            color: view.status.state === "failed" ? Theme.colors.accentError : Theme.colors.textSecondary
        }
        Text {
            objectName: "downloadHeadline"
            Layout.fillWidth: true
            text: view.status.headline
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: view.status.state === "failed" ? Theme.colors.accentError : Theme.colors.textSecondary
            wrapMode: Text.Wrap
        }
    }
    Text {
        objectName: "downloadError"
        Layout.fillWidth: true
        visible: view.status.state === "failed"
        text: view.status.errorText
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    TVButtonGhost {
        objectName: "downloadRetry"
        visible: view.status.state === "failed"
        text: "Try again"
        onClicked: view.status.retry()
    }
    Text {
        objectName: "downloadProgressText"
        Layout.fillWidth: true
        visible: view.status.state === "downloading"
        text: view.status.headline
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
    Rectangle {
        objectName: "downloadProgressBar"
        Layout.fillWidth: true
        visible: view.status.state === "downloading"
        height: 4
        radius: 2
        color: Theme.colors.border
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, view.status.progress))
            height: parent.height
            radius: 2
            color: Theme.colors.brandAccent
        }
    }
}
