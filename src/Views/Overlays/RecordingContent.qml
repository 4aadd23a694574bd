import QtQuick
import Tarvik

// A recording: the pulsing dot, the live wave, the elapsed time and, while the pointer is over
// the pill, the mode, microphone and language chips.
Item {
    id: recording

    required property var view
    property bool animated: true

    signal dotClicked()
    signal menuRequested(string menu, Item anchor)

    Row {
        id: row
        anchors.fill: parent
        spacing: 10

        RecordingDot {
            id: dot
            anchors.verticalCenter: parent.verticalCenter
            pulsing: recording.view.isListening && recording.animated
            onClicked: recording.dotClicked()
        }

        LiveWave {
            anchors.verticalCenter: parent.verticalCenter
            view: recording.view
            // A hidden row still has its width, so the chips count only while shown.
            width: Math.max(row.width - dot.width - time.width
                            - (chips.visible ? chips.width + row.spacing : 0) - 2 * row.spacing, 0)
            height: 22
        }

        TabularDigitsText {
            id: time
            anchors.verticalCenter: parent.verticalCenter
            font: Theme.typography.pillTime
            color: Qt.rgba(1, 1, 1, 0.6)
            text: recording.view.elapsedString()
            Timer {
                interval: 500
                repeat: true
                running: recording.visible
                triggeredOnStart: true
                onTriggered: time.text = recording.view.elapsedString()
            }
        }

        Row {
            id: chips
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            visible: recording.view.expanded
            RecorderChipButton {
                id: micChipButton
                view: recording.view
                chip: recording.view.micChip
                onClicked: recording.menuRequested("microphone", micChipButton)
            }
            RecorderChipButton {
                id: modeChipButton
                view: recording.view
                chip: recording.view.modeChip
                onClicked: recording.menuRequested("mode", modeChipButton)
            }
            RecorderChipButton {
                id: languageChipButton
                view: recording.view
                chip: recording.view.languageChip
                onClicked: recording.menuRequested("language", languageChipButton)
            }
        }
    }
}
