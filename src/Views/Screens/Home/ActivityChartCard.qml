import QtQuick
import Tarvik

// The week's dictations: the total, the busiest day, the words dictated in all, and a bar for
// each of the last seven days. Takes no clicks.
ThemedCard {
    id: card

    required property string weekTotal
    required property string weekNoun
    // "Most active: Tue"; empty for a week without dictations.
    required property string mostActive
    required property string totalWords
    // Maps with "day", "countLabel", "barHeight" and "isActive", the oldest day first.
    required property var weekDays

    width: 420
    padding: 24
    cornerRadius: 12

    Column {
        width: card.width - 2 * card.padding
        spacing: 20

        Column {
            width: parent.width
            spacing: 4
            Text {
                text: "Dictation this week"
                textFormat: Text.PlainText
                font: Theme.typography.displaySmall
                color: Theme.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                spacing: 6
                Text {
                    objectName: "weekTotal"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.weekTotal
                    textFormat: Text.PlainText
                    font: Theme.typography.bodyMedium
                    color: Theme.colors.textPrimary
                }
                Text {
                    objectName: "weekNoun"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.weekNoun
                    textFormat: Text.PlainText
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.mostActive !== ""
                    text: "\u2022"
                    textFormat: Text.PlainText
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textMuted
                    opacity: 0.5
                }
                Text {
                    objectName: "mostActive"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.mostActive !== ""
                    text: card.mostActive
                    textFormat: Text.PlainText
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textMuted
                }
            }
            Text {
                objectName: "totalWords"
                text: card.totalWords
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
        }

        // Each day's column stands on the chart's floor, so the bars line up at the bottom.
        Row {
            id: chart
            objectName: "weekChart"
            width: parent.width
            height: 14 + 8 + 120 + 8 + dayLabelMetrics.height
            spacing: 14
            readonly property real columnWidth: (width - spacing * Math.max(card.weekDays.length - 1, 0))
                                                / Math.max(card.weekDays.length, 1)

            FontMetrics {
                id: dayLabelMetrics
                font: Theme.typography.captionSmall
            }
            Repeater {
                model: card.weekDays
                delegate: Item {
                    id: dayColumn
                    required property var modelData
                    required property int index
                    objectName: "weekDay-" + index
                    width: chart.columnWidth
                    height: chart.height

                    Column {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        spacing: 8

                        Text {
                            width: parent.width
                            height: 14
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignBottom
                            text: dayColumn.modelData.countLabel
                            textFormat: Text.PlainText
                            font: Theme.typography.captionSmall
                            color: Theme.colors.textMuted
                        }
                        Rectangle {
                            objectName: "bar"
                            width: parent.width
                            height: dayColumn.modelData.barHeight
                            radius: 5
                            color: dayColumn.modelData.isActive ? Theme.colors.textPrimary
                                                                : Qt.alpha(Theme.colors.border, 0.3)
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: dayColumn.modelData.day
                            textFormat: Text.PlainText
                            font: Theme.typography.captionSmall
                            color: dayColumn.modelData.isActive ? Theme.colors.textPrimary : Theme.colors.textMuted
                        }
                    }
                }
            }
        }
    }
}
