import QtQuick
import Tarvik

// The tray popover: a compact dashboard of the day's and all-time figures, the five newest
// dictations (a click copies one), and the ways to the main window and out of the app.
Rectangle {
    id: popover

    required property MenuBarDashboardModel viewModel

    width: 388
    implicitHeight: content.implicitHeight + 32
    color: Theme.colors.bgContent

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16

        Item {
            width: parent.width
            height: Math.max(40, name.implicitHeight, open.implicitHeight)
            Rectangle {
                id: mark
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 10
                color: Theme.colors.bgHover
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "MenuBarWave"
                    size: 24
                    color: Theme.colors.textPrimary
                }
            }
            Column {
                id: name
                anchors.left: mark.right
                anchors.leftMargin: 12
                anchors.right: open.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    text: "Tarvik"
                    textFormat: Text.PlainText
                    font: Theme.typography.headlineLarge
                    color: Theme.colors.textPrimary
                }
                Text {
                    objectName: "summaryLine"
                    width: parent.width
                    text: popover.viewModel.summaryLine
                    textFormat: Text.PlainText
                    font: Theme.typography.caption
                    color: Theme.colors.textSecondary
                    elide: Text.ElideRight
                }
            }
            MenuBarActionButton {
                id: open
                objectName: "open"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                symbol: "arrow.up.forward.app"
                text: "Open"
                font: Theme.typography.labelSmall
                symbolSize: 11
                verticalPadding: 7
                radius: 8
                onClicked: popover.viewModel.openDashboard()
            }
        }

        Grid {
            width: parent.width
            columns: 2
            columnSpacing: 10
            rowSpacing: 10
            Repeater {
                model: [
                    {title: "Today", value: popover.viewModel.todayValue, icon: "calendar", tint: Theme.colors.textMuted},
                    {title: "Total", value: popover.viewModel.totalValue, icon: "waveform", tint: Theme.colors.brandAccent},
                    {title: "Words", value: popover.viewModel.wordsValue, icon: "text.word.spacing", tint: Theme.colors.textMuted},
                    {title: "Saved", value: popover.viewModel.savedValue, icon: "timer", tint: Theme.colors.textMuted}
                ]
                MenuBarStatCard {
                    required property var modelData
                    objectName: "figure-" + modelData.title
                    width: (content.width - 10) / 2
                    title: modelData.title
                    value: modelData.value
                    icon: modelData.icon
                    tint: modelData.tint
                }
            }
        }

        Column {
            width: parent.width
            spacing: 10
            Item {
                width: parent.width
                height: Math.max(heading.implicitHeight, hint.implicitHeight)
                Text {
                    id: heading
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Recent dictations"
                    textFormat: Text.PlainText
                    font: Theme.typography.headlineMedium
                    color: Theme.colors.textPrimary
                }
                Text {
                    id: hint
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Click to copy"
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
            Column {
                visible: popover.viewModel.recentRows.length > 0
                width: parent.width
                spacing: 8
                Repeater {
                    model: popover.viewModel.recentRows
                    MenuBarTranscriptRow {
                        required property var modelData
                        required property int index
                        objectName: "row-" + index
                        width: parent.width
                        text: modelData.text
                        date: modelData.date
                        words: modelData.words
                        onClicked: popover.viewModel.copyTranscript(index)
                    }
                }
            }
            Rectangle {
                objectName: "emptyList"
                visible: popover.viewModel.recentRows.length === 0
                width: parent.width
                height: emptyText.implicitHeight + 28
                radius: 12
                color: Theme.colors.bgCard
                border.width: 1
                border.color: Theme.colors.border
                Column {
                    id: emptyText
                    x: 14
                    y: 14
                    spacing: 6
                    Text {
                        text: "No dictations yet"
                        textFormat: Text.PlainText
                        font: Theme.typography.bodyMedium
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        text: "Your latest dictations appear here."
                        textFormat: Text.PlainText
                        font: Theme.typography.caption
                        color: Theme.colors.textSecondary
                    }
                }
            }
        }

        Row {
            width: parent.width
            spacing: 10
            MenuBarActionButton {
                objectName: "openDashboard"
                width: (parent.width - 10) / 2
                symbol: "rectangle.grid.2x2"
                text: "Open Dashboard"
                onClicked: popover.viewModel.openDashboard()
            }
            MenuBarActionButton {
                objectName: "quit"
                width: (parent.width - 10) / 2
                symbol: "xmark.circle"
                text: "Quit"
                foreground: Theme.colors.textSecondary
                onClicked: popover.viewModel.quit()
            }
        }
    }
}
