import QtQuick
import QtQuick.Window
import Tarvik

// The one-time note that pasting needs the desktop's accessibility support, as a small dialog
// window of its own. Either button dismisses it; "Turn On" also asks for the support.
Window {
    id: alert

    required property var view
    signal turnOnRequested()

    title: "Tarvik needs Accessibility"
    flags: Qt.Dialog
    modality: Qt.NonModal
    width: 380
    height: content.implicitHeight + 40
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: system.window
    visible: view.showAccessibilityWarning
    onClosing: view.showAccessibilityWarning = false

    SystemPalette { id: system }

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: "Tarvik needs Accessibility"
            font: Theme.typography.headlineSmall
            color: system.windowText
            wrapMode: Text.WordWrap
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: "Without it, Tarvik copies what you dictate but cannot paste it. Turn on the desktop's accessibility support."
            font: Theme.typography.caption
            color: system.windowText
            wrapMode: Text.WordWrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AlertButton {
                text: "Not now"
                onClicked: alert.view.showAccessibilityWarning = false
            }
            AlertButton {
                text: "Turn On"
                isDefault: true
                onClicked: {
                    alert.turnOnRequested()
                    alert.view.showAccessibilityWarning = false
                }
            }
        }
    }
}
