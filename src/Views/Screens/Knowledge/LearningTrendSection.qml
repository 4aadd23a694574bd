import QtQuick
import QtCharts
import Tarvik

// "Fixes after pasting": the user's own edits per 100 dictated words, week by week, as two lines
// told apart by colour and by the shape of their points, with the latest week's misheard figure
// beside the title. The tab shows it only once two weeks have enough words.
Rectangle {
    id: section

    required property KnowledgeOverviewTabModel viewModel

    implicitHeight: column.implicitHeight + 48
    radius: 16
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Qt.alpha(Theme.colors.border, 0.5)
    Accessible.role: Accessible.Chart
    Accessible.name: "Fixes after pasting, per 100 dictated words, by week"

    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        Item {
            width: parent.width
            height: Math.max(titles.implicitHeight, figure.y + figure.implicitHeight)

            Column {
                id: titles
                width: parent.width - figure.width - 16
                spacing: 2
                Text {
                    id: title
                    text: "Fixes after pasting"
                    textFormat: Text.PlainText
                    font: Theme.typography.headlineLarge
                    color: Theme.colors.textPrimary
                }
                Text {
                    width: parent.width
                    text: "Your own edits per 100 dictated words, by week. Lower means less to fix."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
            Column {
                id: figure
                anchors.right: parent.right
                // On the title's baseline.
                y: title.baselineOffset - latest.baselineOffset
                spacing: 2
                Text {
                    id: latest
                    objectName: "latestFigure"
                    anchors.right: parent.right
                    text: section.viewModel.latestFigure
                    textFormat: Text.PlainText
                    font: Theme.typography.labelSmall
                    color: Theme.colors.textSecondary
                }
                Text {
                    anchors.right: parent.right
                    text: "per 100 words this week"
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
        }

        Column {
            width: parent.width
            spacing: 8

            Row {
                objectName: "trendLegend"
                spacing: 16
                Repeater {
                    model: [{"name": "Misheard words", "tint": Theme.colors.brandAccent, "round": true},
                        {"name": "Style edits", "tint": Theme.colors.textSecondary, "round": false}]
                    Row {
                        required property var modelData
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: modelData.round ? 4 : 0
                            color: modelData.tint
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.name
                            textFormat: Text.PlainText
                            font: Theme.typography.captionSmall
                            color: Theme.colors.textSecondary
                        }
                    }
                }
            }

            ChartView {
                id: chart
                objectName: "trendChart"
                // The series and the week axis, which are no items of the chart's own.
                readonly property alias misheard: misheardLine
                readonly property alias styleEdits: styleLine
                readonly property alias weeks: weekAxis

                width: parent.width
                height: 180
                legend.visible: false
                backgroundColor: "transparent"
                plotAreaColor: "transparent"
                backgroundRoundness: 0
                dropShadowEnabled: false
                antialiasing: true
                margins.top: 0
                margins.bottom: 0
                margins.left: 0
                margins.right: 0
                animationOptions: ChartView.NoAnimation

                // Series and axis are filled anew: the chart has no model to bind them to.
                function placeSeries() {
                    for (const series of [misheardLine, misheardPoints, styleLine, stylePoints])
                        series.clear();
                    // A copy: the axis's own list shrinks with each removal.
                    for (const label of Array.from(weekAxis.categoriesLabels))
                        weekAxis.remove(label);
                    let highest = 0;
                    for (const point of section.viewModel.trendPoints) {
                        misheardLine.append(point.week, point.misheard);
                        misheardPoints.append(point.week, point.misheard);
                        styleLine.append(point.week, point.style);
                        stylePoints.append(point.week, point.style);
                        highest = Math.max(highest, point.misheard, point.style);
                    }
                    const marks = section.viewModel.trendMarks;
                    for (const mark of marks)
                        weekAxis.append(mark.label, mark.week);
                    weekAxis.max = marks.length - 0.6;
                    rateAxis.max = Math.max(highest, 1);
                    rateAxis.tickCount = 4;
                    rateAxis.applyNiceNumbers();
                }

                Component.onCompleted: placeSeries()

                Connections {
                    target: section.viewModel
                    function onTrendChanged() {
                        chart.placeSeries();
                    }
                }

                CategoryAxis {
                    id: weekAxis
                    min: -0.4
                    startValue: -0.4
                    labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
                    lineVisible: false
                    gridLineColor: Qt.alpha(Theme.colors.border, 0.2)
                    labelsFont: Theme.typography.captionSmall
                    labelsColor: Theme.colors.textMuted
                }
                ValueAxis {
                    id: rateAxis
                    min: 0
                    lineVisible: false
                    gridLineColor: Qt.alpha(Theme.colors.border, 0.2)
                    labelsFont: Theme.typography.captionSmall
                    labelsColor: Theme.colors.textMuted
                }
                LineSeries {
                    id: misheardLine
                    name: "Misheard words"
                    axisX: weekAxis
                    axisY: rateAxis
                    color: Theme.colors.brandAccent
                    width: 2
                }
                ScatterSeries {
                    id: misheardPoints
                    axisX: weekAxis
                    axisY: rateAxis
                    markerShape: ScatterSeries.MarkerShapeCircle
                    markerSize: 8
                    color: Theme.colors.brandAccent
                    borderColor: Theme.colors.brandAccent
                }
                LineSeries {
                    id: styleLine
                    name: "Style edits"
                    axisX: weekAxis
                    axisY: rateAxis
                    color: Theme.colors.textSecondary
                    width: 2
                }
                ScatterSeries {
                    id: stylePoints
                    axisX: weekAxis
                    axisY: rateAxis
                    markerShape: ScatterSeries.MarkerShapeRectangle
                    markerSize: 7
                    color: Theme.colors.textSecondary
                    borderColor: Theme.colors.textSecondary
                }
            }
        }
    }
}
