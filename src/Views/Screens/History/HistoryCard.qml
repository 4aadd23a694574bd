import QtQuick
import Tarvik

// One stored dictation on the history page. Collapsed, a row that sums it up and toggles the
// card; expanded, the versions view, Copy and Delete, playback and the folder of the recording,
// the waveform and the speech model. The row's fields come from the page's card list, the
// expanded detail and every action from the page's view model.
Item {
    id: card

    required property HistoryViewModel viewModel
    required property string itemId
    required property string day
    required property string month
    required property string preview
    required property string previewAccessibleName
    required property string time
    required property string applicationName
    required property string appIcon
    required property string words
    required property string duration
    required property bool isExpanded

    readonly property HistoryCardDetail detail: viewModel.detail

    objectName: "history-card-" + itemId
    implicitHeight: column.implicitHeight

    CardShadow {
        anchors.fill: parent
        cornerRadius: 12
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.bgCard
        border.width: 1
        border.color: card.isExpanded || hover.hovered ? Theme.colors.border
                                                       : Qt.rgba(Theme.colors.border.r, Theme.colors.border.g, Theme.colors.border.b, Theme.colors.border.a * 0.5)
    }
    HoverHandler {
        id: hover
    }

    Column {
        id: column
        width: parent.width

        Item {
            id: summary
            objectName: "history-card-row"
            width: parent.width
            height: summaryRow.implicitHeight + 40
            Accessible.role: Accessible.Button
            Accessible.name: card.previewAccessibleName
            Accessible.onPressAction: card.viewModel.toggle(card.itemId)

            TapHandler {
                onTapped: card.viewModel.toggle(card.itemId)
            }
            Row {
                id: summaryRow
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 16

                Column {
                    width: 48
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.day
                        textFormat: Text.PlainText
                        font: Theme.typography.labelLarge
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.month
                        textFormat: Text.PlainText
                        font: Theme.typography.captionSmall
                        color: Theme.colors.textMuted
                    }
                }
                Column {
                    width: summaryRow.width - 48 - 12 - 2 * summaryRow.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        objectName: "history-card-preview"
                        width: parent.width
                        text: card.preview
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        lineHeightMode: Text.FixedHeight
                        lineHeight: fontMetrics.lineSpacing + 4
                        font: Theme.typography.bodyMedium
                        color: Theme.colors.textPrimary
                        Accessible.name: card.previewAccessibleName
                        FontMetrics {
                            id: fontMetrics
                            font: Theme.typography.bodyMedium
                        }
                    }
                    Row {
                        objectName: "history-card-meta"
                        spacing: 12
                        HistoryMetaItem {
                            symbol: "clock"
                            text: card.time
                        }
                        HistoryMetaItem {
                            objectName: "history-card-app"
                            visible: card.applicationName !== ""
                            hasSeparator: true
                            iconSource: card.appIcon
                            text: card.applicationName
                        }
                        HistoryMetaItem {
                            hasSeparator: true
                            symbol: "text.word.spacing"
                            text: card.words
                        }
                        HistoryMetaItem {
                            hasSeparator: true
                            symbol: "waveform"
                            text: card.duration
                        }
                    }
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: card.isExpanded ? "chevron.up" : "chevron.down"
                    size: 12
                    color: Theme.colors.textMuted
                }
            }
        }

        Loader {
            objectName: "history-card-detail"
            width: parent.width
            active: card.isExpanded
            visible: active
            sourceComponent: Item {
                implicitHeight: details.implicitHeight + 40

                Rectangle {
                    x: 20
                    width: parent.width - 40
                    height: 1
                    color: Theme.colors.borderSubtle
                }
                Column {
                    id: details
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 16

                    HistoryVersionsView {
                        width: parent.width
                        detail: card.detail
                    }
                    Flow {
                        width: parent.width
                        spacing: 12
                        HistoryActionButton {
                            objectName: "history-copy"
                            symbol: "doc.on.doc"
                            text: card.detail.copyLabel
                            onClicked: card.viewModel.copyShownVersion()
                        }
                        HistoryActionButton {
                            objectName: "history-delete"
                            symbol: "trash"
                            text: "Delete"
                            onClicked: card.viewModel.requestDelete(card.itemId)
                        }
                        HistoryActionButton {
                            objectName: "history-play"
                            visible: card.detail.audioFileExists
                            symbol: card.viewModel.isPlaying ? "pause.fill" : "play.fill"
                            text: card.viewModel.isPlaying ? "Pause" : "Play Audio"
                            onClicked: card.viewModel.togglePlayback()
                        }
                        HistoryActionButton {
                            objectName: "history-show-in-folder"
                            visible: card.detail.audioFileExists
                            symbol: "folder"
                            text: "Show in folder"
                            onClicked: card.viewModel.showRecordingInFolder()
                        }
                        HistoryActionButton {
                            objectName: "history-audio-missing"
                            visible: card.detail.audioFileMissing
                            isNotice: true
                            symbol: "exclamationmark.triangle"
                            text: "Audio file missing"
                        }
                    }
                    Column {
                        width: parent.width
                        visible: card.detail.audioFileExists
                        spacing: 12
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Theme.colors.borderSubtle
                        }
                        WaveformView {
                            objectName: "history-waveform"
                            width: parent.width
                            height: 60
                            audioUrl: card.detail.audioUrl
                            currentTime: card.viewModel.currentTime
                            duration: card.viewModel.duration
                        }
                    }
                    Column {
                        width: parent.width
                        visible: card.detail.modelUsed !== ""
                        spacing: 12
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Theme.colors.borderSubtle
                        }
                        Row {
                            spacing: 6
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "cpu"
                                size: 11
                                color: Theme.colors.textMuted
                            }
                            Text {
                                objectName: "history-model"
                                text: card.detail.modelUsed
                                textFormat: Text.PlainText
                                font: Theme.typography.captionSmall
                                color: Theme.colors.textMuted
                            }
                        }
                    }
                }
            }
        }
    }
}
