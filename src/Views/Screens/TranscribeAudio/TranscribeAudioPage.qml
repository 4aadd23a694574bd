import QtQuick
import QtQuick.Templates as T
import Tarvik

// "Transcribe a file": the title, the drop panel with its chooser, the error under it, and the
// transcript card with Copy and Paste once there is text.
Item {
    id: page

    required property TranscribeAudioViewModel viewModel

    TVFileDialog {
        id: chooser
        nameFilters: page.viewModel.nameFilters
        onAccepted: page.viewModel.fileChooserClosed([selectedFile])
        onRejected: page.viewModel.fileChooserClosed([])
    }
    Connections {
        target: page.viewModel
        function onShowFileImporterChanged() {
            if (page.viewModel.showFileImporter)
                chooser.open();
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {}

        Column {
            id: column
            width: scroll.width

            Column {
                x: 32
                width: parent.width - 64
                topPadding: 32
                bottomPadding: 32
                spacing: 24

                Column {
                    width: parent.width
                    spacing: 6
                    Text {
                        width: parent.width
                        text: "Transcribe a file"
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.typography.displayLarge
                        color: Theme.colors.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        width: parent.width
                        text: "Turn a saved audio or video file into editable text on this computer."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.typography.bodyMedium
                        color: Theme.colors.textSecondary
                    }
                }

                ThemedCard {
                    objectName: "transcribe-dropPanel"
                    width: parent.width
                    height: panelContents.implicitHeight + 2 * padding
                    padding: 24
                    cornerRadius: 16

                    Column {
                        id: panelContents
                        width: parent.width
                        topPadding: 52
                        bottomPadding: 52
                        spacing: 14

                        SymbolIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            symbol: "waveform.badge.plus"
                            size: 30
                            color: Theme.colors.textMuted
                        }
                        Text {
                            objectName: "transcribe-panelTitle"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: page.viewModel.panelTitle
                            textFormat: Text.PlainText
                            font: Theme.typography.headlineMedium
                            color: Theme.colors.textPrimary
                        }
                        Text {
                            objectName: "transcribe-panelSubtitle"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: page.viewModel.panelSubtitle
                            textFormat: Text.PlainText
                            font: Theme.typography.bodySmall
                            color: Theme.colors.textSecondary
                        }
                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.max(chooseButton.implicitWidth, progress.width)
                            height: 4 + Math.max(chooseButton.implicitHeight, progress.height)

                            TVButtonPrimary {
                                id: chooseButton
                                objectName: "transcribe-chooseFile"
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                visible: !page.viewModel.isTranscribing
                                text: "Choose file"
                                symbol: "folder"
                                onClicked: page.viewModel.openFileChooser()
                            }
                            Spinner {
                                id: progress
                                objectName: "transcribe-progress"
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                visible: page.viewModel.isTranscribing
                                size: 16
                                lineWidth: 2
                                tint: Theme.colors.textSecondary
                            }
                        }
                    }

                    // The whole card takes drops; what it takes is the view model's decision.
                    DropArea {
                        objectName: "transcribe-dropArea"
                        anchors.fill: parent
                        anchors.margins: -24
                        onEntered: drag => drag.accepted = drag.hasUrls
                        onDropped: drop => {
                            drop.accepted = page.viewModel.dropFiles(drop.urls);
                        }
                    }
                }

                Rectangle {
                    objectName: "transcribe-error"
                    visible: page.viewModel.errorMessage !== ""
                    width: parent.width
                    height: errorRow.implicitHeight + 28
                    radius: 10
                    color: Qt.alpha(Theme.colors.accentError, 0.08)

                    Row {
                        id: errorRow
                        x: 14
                        y: 14
                        width: parent.width - 28
                        spacing: 8
                        SymbolIcon {
                            y: 2
                            symbol: "exclamationmark.triangle"
                            size: 14
                            color: Theme.colors.accentError
                        }
                        Text {
                            id: errorText
                            objectName: "transcribe-errorText"
                            width: parent.width - 22
                            wrapMode: Text.Wrap
                            text: page.viewModel.errorMessage
                            textFormat: Text.PlainText
                            font: Theme.typography.bodySmall
                            color: Theme.colors.accentError
                        }
                    }
                }
            }

            ThemedCard {
                objectName: "transcribe-transcriptCard"
                x: 32
                width: parent.width - 64
                height: transcriptContents.implicitHeight + 2 * padding
                visible: transcript.count > 0
                padding: 20
                cornerRadius: 16

                Column {
                    id: transcriptContents
                    width: parent.width
                    spacing: 12

                    Text {
                        text: "Transcript"
                        textFormat: Text.PlainText
                        font: Theme.typography.headlineSmall
                        color: Theme.colors.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Rectangle {
                        width: parent.width
                        height: 160
                        radius: 10
                        color: Theme.colors.bgHover

                        // Passage by passage, so only the passages in sight are laid out.
                        ListView {
                            id: transcript
                            objectName: "transcribe-transcript"
                            anchors.fill: parent
                            clip: true
                            topMargin: 16
                            bottomMargin: 16
                            boundsBehavior: Flickable.StopAtBounds
                            model: page.viewModel.transcriptPassages
                            T.ScrollBar.vertical: TVScrollBar {}

                            delegate: TextEdit {
                                required property string passage
                                objectName: "transcribe-passage"
                                x: 16
                                width: ListView.view.width - 32
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                text: passage
                                textFormat: TextEdit.PlainText
                                font: Theme.typography.bodyMedium
                                color: Theme.colors.textPrimary
                                selectionColor: Theme.colors.brandAccentSoft
                                selectedTextColor: Theme.colors.textPrimary
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                    }
                    Row {
                        spacing: 10
                        TVButtonSecondary {
                            objectName: "transcribe-copy"
                            text: "Copy"
                            symbol: "doc.on.doc"
                            onClicked: page.viewModel.copyTranscript()
                        }
                        TVButtonSecondary {
                            objectName: "transcribe-paste"
                            text: "Paste"
                            symbol: "doc.on.clipboard"
                            onClicked: page.viewModel.pasteTranscript()
                        }
                    }
                }
            }

            Item {
                width: 1
                height: 32
                visible: transcript.count > 0
            }
        }
    }
}
