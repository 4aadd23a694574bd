import QtQuick

// Text whose digits each take the width of the widest digit, so a running time does not
// jitter: Qt offers no tabular-figures feature to ask the font for.
Row {
    id: row

    property string text
    property font font
    property color color

    FontMetrics {
        id: metrics
        font: row.font
    }
    readonly property real digitCell: Math.max(...Array.from("0123456789", digit => metrics.advanceWidth(digit)))

    Repeater {
        model: Array.from(row.text)
        Text {
            width: /[0-9]/.test(modelData) ? row.digitCell : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: modelData
            textFormat: Text.PlainText
            font: row.font
            color: row.color
        }
    }
}
