import QtQuick
import QtCharts
import Tarvik

// The words of each day or month as bars, oldest on the left, over a scale of five whole-number
// marks. The marks under the bars are the view model's; each draws a faint grid line.
ChartView {
    id: chart

    required property StatisticsViewModel viewModel
    // Off for the first drawing, so the bars stand at once; a change of period then moves them.
    property bool animated: false
    // The bars and the axis under them, which are no items of the chart's own.
    readonly property alias bars: words
    readonly property alias marks: dayAxis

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
    animationOptions: animated ? ChartView.SeriesAnimations : ChartView.NoAnimation
    animationDuration: 300
    animationEasingCurve.type: Easing.OutCubic

    // An axis over the bar positions, so a label needs no bar of its own and names its bar alone.
    function placeMarks() {
        // A copy: the axis's own list shrinks with each removal.
        for (const label of Array.from(dayAxis.categoriesLabels))
            dayAxis.remove(label);
        for (const mark of chart.viewModel.axisMarks)
            dayAxis.append(mark.label, mark.index);
    }

    Component.onCompleted: placeMarks()

    Connections {
        target: chart.viewModel
        function onSeriesChanged() {
            chart.placeMarks();
        }
    }

    CategoryAxis {
        id: dayAxis
        min: -0.5
        max: words.count - 0.5
        startValue: -0.5
        labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
        lineVisible: false
        gridLineColor: Qt.alpha(Theme.colors.border, 0.2)
        labelsFont: Theme.typography.captionSmall
        labelsColor: Theme.colors.textMuted
    }
    ValueAxis {
        id: wordAxis
        min: 0
        max: chart.viewModel.scaleTop
        tickCount: 5
        labelFormat: "%d"
        lineVisible: false
        gridLineColor: Qt.alpha(Theme.colors.border, 0.2)
        labelsFont: Theme.typography.captionSmall
        labelsColor: Theme.colors.textMuted
    }
    BarSeries {
        axisX: dayAxis
        axisY: wordAxis
        barWidth: 0.6
        BarSet {
            id: words
            label: "Words"
            values: chart.viewModel.barValues
            color: Qt.alpha(Theme.colors.textSecondary, 0.3)
            borderColor: "transparent"
            borderWidth: 0
        }
    }
}
