import QtQuick
import QtQuick.Templates as T
import Tarvik

// The History page: every stored dictation as a card, newest first, under a header with the
// count, how long the history keeps things, the export and "Clear all". A copy shows a toast at
// the bottom; deleting asks first. A dictation another page asks for is expanded and scrolled to
// the top.
Item {
    id: page

    required property HistoryViewModel viewModel

    // Expands the requested dictation at once, then, once its card is laid out, scrolls it to the
    // top with an animation.
    function serveFocus() {
        const row = viewModel.serveFocus();
        if (row >= 0)
            Qt.callLater(scrollToCard, row);
    }
    function scrollToCard(row) {
        scroll.row = row;
        const from = list.contentY;
        list.positionViewAtIndex(row, ListView.Beginning);
        const to = list.contentY;
        list.contentY = from;
        scroll.from = from;
        scroll.to = to;
        scroll.restart();
    }

    Component.onCompleted: serveFocus()

    Connections {
        target: page.viewModel
        function onFocusRequested() {
            page.serveFocus();
        }
    }

    ListView {
        id: list
        objectName: "history-list"
        anchors.fill: parent
        clip: true
        spacing: 16
        model: page.viewModel.cards
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AsNeeded
        }

        header: Column {
            width: list.width
            topPadding: 20
            bottomPadding: 24
            spacing: 24

            Item {
                x: 24
                width: parent.width - 48
                height: Math.max(titles.implicitHeight, buttons.implicitHeight)

                Column {
                    id: titles
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - buttons.width - 16
                    spacing: 4
                    Text {
                        text: "History"
                        textFormat: Text.PlainText
                        font: Theme.typography.displayLarge
                        color: Theme.colors.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "history-count"
                        visible: page.viewModel.hasItems
                        text: page.viewModel.countLine
                        textFormat: Text.PlainText
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        Text {
                            objectName: "history-retention"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - change.width - 8)
                            text: page.viewModel.retentionText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.typography.captionSmall
                            color: Theme.colors.textMuted
                        }
                        TVButtonGhost {
                            id: change
                            objectName: "history-change-retention"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Change"
                            Accessible.name: "Change how long History keeps dictations"
                            onClicked: page.viewModel.changeRetention()
                        }
                    }
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.viewModel.hasItems
                    spacing: 8
                    ExportButton {
                        objectName: "history-export"
                        accessibilityLabel: "Export History to a file"
                        onClicked: page.viewModel.exportHistory()
                    }
                    Item {
                        objectName: "history-clear"
                        implicitWidth: clearLabel.implicitWidth + 24
                        implicitHeight: clearLabel.implicitHeight + 14
                        Accessible.role: Accessible.Button
                        Accessible.name: "Clear all"
                        Accessible.onPressAction: page.viewModel.requestClearAll()

                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: Theme.colors.bgHover
                        }
                        Row {
                            id: clearLabel
                            anchors.centerIn: parent
                            spacing: 6
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "trash"
                                size: 12
                                color: Theme.colors.textMuted
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Clear all"
                                textFormat: Text.PlainText
                                font: Theme.typography.labelSmall
                                color: Theme.colors.textMuted
                            }
                        }
                        TapHandler {
                            onTapped: page.viewModel.requestClearAll()
                        }
                    }
                }
            }

            Column {
                objectName: "history-empty"
                visible: !page.viewModel.hasItems
                width: parent.width
                topPadding: 100
                spacing: 20
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "clock.badge.questionmark"
                    size: 56
                    color: Qt.rgba(Theme.colors.textMuted.r, Theme.colors.textMuted.g, Theme.colors.textMuted.b, 0.4)
                }
                Column {
                    width: parent.width
                    spacing: 8
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "No dictations yet"
                        textFormat: Text.PlainText
                        font: Theme.typography.displaySmall
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Each dictation appears here with every version of its text."
                        textFormat: Text.PlainText
                        font: Theme.typography.bodyMedium
                        color: Theme.colors.textSecondary
                    }
                }
            }
        }
        footer: Item {
            width: list.width
            height: 24
        }
        delegate: Item {
            id: row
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

            width: list.width
            height: card.height

            HistoryCard {
                id: card
                x: 24
                width: parent.width - 48
                height: implicitHeight
                viewModel: page.viewModel
                itemId: row.itemId
                day: row.day
                month: row.month
                preview: row.preview
                previewAccessibleName: row.previewAccessibleName
                time: row.time
                applicationName: row.applicationName
                appIcon: row.appIcon
                words: row.words
                duration: row.duration
                isExpanded: row.isExpanded
            }
        }
    }
    // The list places cards it has not built yet by an estimate, so once there the card is put
    // exactly at the top.
    NumberAnimation {
        id: scroll
        property int row: -1
        onFinished: list.positionViewAtIndex(row, ListView.Beginning)
        target: list
        property: "contentY"
        duration: 250
        easing.type: Easing.InOutQuad
    }

    Rectangle {
        id: toast
        objectName: "history-copy-toast"
        readonly property bool shown: page.viewModel.showsCopyToast
        anchors.horizontalCenter: parent.horizontalCenter
        y: shown ? parent.height - height - 30 : parent.height
        width: toastRow.implicitWidth + 32
        height: toastRow.implicitHeight + 24
        radius: 10
        color: Theme.colors.bgCard
        border.width: 1
        border.color: Theme.colors.border
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on y {
            NumberAnimation {
                duration: 200
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: 200
            }
        }
        Row {
            id: toastRow
            anchors.centerIn: parent
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "checkmark.circle.fill"
                size: 14
                color: Theme.colors.brandAccent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Text Copied"
                textFormat: Text.PlainText
                font: Theme.typography.labelMedium
                color: Theme.colors.textPrimary
            }
        }
    }

    ConfirmationAlert {
        objectName: "history-delete-alert"
        shown: page.viewModel.asksToDelete
        title: "Delete this dictation?"
        message: page.viewModel.deletionMessage
        actionText: "Delete"
        onConfirmed: page.viewModel.confirmDelete()
        onCancelled: page.viewModel.cancelDelete()
    }
    ConfirmationAlert {
        objectName: "history-clear-alert"
        shown: page.viewModel.asksToClearAll
        title: "Clear History?"
        message: "Every dictation and recording in History is removed. Statistics and what Tarvik has learned stay."
        actionText: "Clear History"
        onConfirmed: page.viewModel.confirmClearAll()
        onCancelled: page.viewModel.cancelClearAll()
    }
}
