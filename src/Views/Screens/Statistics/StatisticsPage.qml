import QtQuick
import QtQuick.Templates as T
import Tarvik

// The user's dictation figures for the last week, month or year: the header with the period
// buttons, four figure cards, the activity chart and three detail cards.
Item {
    id: page

    required property StatisticsViewModel viewModel

    // The clock ticks only while the page can be seen: not while the window is hidden to the tray.
    Binding {
        target: page.viewModel
        property: "isShown"
        value: page.visible && page.Window.window !== null && page.Window.window.visible
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 20 + 24
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        Column {
            id: column
            x: 24
            y: 20
            width: scroll.width - 48
            spacing: 24

            Item {
                id: header
                width: parent.width
                implicitHeight: Math.max(titles.implicitHeight, periodButtons.implicitHeight)

                Column {
                    id: titles
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - periodButtons.width - 16
                    spacing: 4
                    Text {
                        text: "Statistics"
                        textFormat: Text.PlainText
                        font: Theme.typography.displayLarge
                        color: Theme.colors.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "headerLine"
                        width: parent.width
                        elide: Text.ElideRight
                        text: page.viewModel.headerLine
                        textFormat: Text.PlainText
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                }
                Row {
                    id: periodButtons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: page.viewModel.periods
                        delegate: PeriodButton {
                            required property string modelData
                            objectName: "period-" + modelData
                            title: modelData
                            isSelected: page.viewModel.selectedPeriod === modelData
                            onClicked: {
                                chart.animated = true;
                                page.viewModel.selectedPeriod = modelData;
                            }
                        }
                    }
                }
            }

            Row {
                id: summaryCards
                width: parent.width
                spacing: 16
                readonly property real cardWidth: (width - 3 * spacing) / 4
                StatCard {
                    objectName: "totalWords"
                    width: summaryCards.cardWidth
                    icon: "doc.text.fill"
                    label: "Total Words"
                    value: page.viewModel.totalWords
                }
                StatCard {
                    objectName: "dailyAverage"
                    width: summaryCards.cardWidth
                    icon: "calendar"
                    label: "Daily Average"
                    value: page.viewModel.dailyAverage
                }
                StatCard {
                    objectName: "bestDay"
                    width: summaryCards.cardWidth
                    icon: "chart.line.uptrend.xyaxis"
                    label: "Best Day"
                    value: page.viewModel.bestDay
                }
                StatCard {
                    objectName: "dictations"
                    width: summaryCards.cardWidth
                    icon: "number"
                    label: "Dictations"
                    value: page.viewModel.transcriptionCount
                }
            }

            Item {
                id: activityCard
                objectName: "activity"
                width: parent.width
                implicitHeight: activityColumn.implicitHeight + 48

                CardShadow {
                    anchors.fill: parent
                    cornerRadius: 16
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: Theme.colors.bgCard
                    border.width: 1
                    border.color: Qt.alpha(Theme.colors.border, 0.5)
                }
                Column {
                    id: activityColumn
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 20

                    Item {
                        width: parent.width
                        implicitHeight: Math.max(activityTitle.y + activityTitle.implicitHeight, counts.implicitHeight)

                        // On the baseline of the count line beside it.
                        Text {
                            id: activityTitle
                            y: Math.max(0, dictationsLine.baselineOffset - baselineOffset)
                            text: "Activity"
                            textFormat: Text.PlainText
                            font: Theme.typography.headlineLarge
                            color: Theme.colors.textPrimary
                        }
                        Column {
                            id: counts
                            anchors.right: parent.right
                            y: Math.max(0, activityTitle.baselineOffset - dictationsLine.baselineOffset)
                            spacing: 2
                            Text {
                                id: dictationsLine
                                objectName: "dictationsLine"
                                anchors.right: parent.right
                                text: page.viewModel.dictationsLine
                                textFormat: Text.PlainText
                                font: Theme.typography.labelSmall
                                color: Theme.colors.textSecondary
                            }
                            Text {
                                objectName: "activityDuration"
                                anchors.right: parent.right
                                text: page.viewModel.formattedDuration
                                textFormat: Text.PlainText
                                font: Theme.typography.captionSmall
                                color: Theme.colors.textMuted
                            }
                        }
                    }
                    Item {
                        width: parent.width
                        height: 8 + 280
                        ActivityChart {
                            id: chart
                            objectName: "chart"
                            y: 8
                            width: parent.width
                            height: 280
                            viewModel: page.viewModel
                        }
                    }
                }
            }

            Row {
                id: details
                width: parent.width
                spacing: 16
                readonly property real cardWidth: (width - 2 * spacing) / 3
                DetailCard {
                    objectName: "averageWords"
                    width: details.cardWidth
                    icon: "number"
                    label: "Average words per dictation"
                    value: page.viewModel.averageWordsPerTranscription
                }
                DetailCard {
                    objectName: "mostActiveDay"
                    width: details.cardWidth
                    icon: "star.fill"
                    label: "Most active day"
                    value: page.viewModel.mostActiveDay
                }
                DetailCard {
                    objectName: "totalDuration"
                    width: details.cardWidth
                    icon: "clock"
                    label: "Total duration"
                    value: page.viewModel.formattedDuration
                }
            }
        }
    }
}
