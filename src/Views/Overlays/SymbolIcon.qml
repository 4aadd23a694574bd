import QtQuick

// The few symbols the pill shows ("globe", "mic.fill", "hand.tap.fill", "repeat.1"), drawn so
// that no icon font is needed.
Canvas {
    id: icon

    property string symbol
    property real size: 12
    property color color: "white"

    width: size
    height: size
    onSymbolChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const c = getContext("2d")
        c.reset()
        const s = size
        c.strokeStyle = color
        c.fillStyle = color
        c.lineWidth = Math.max(s / 10, 1.1)
        c.lineCap = "round"
        c.lineJoin = "round"
        if (symbol === "globe") {
            const r = s / 2 - c.lineWidth
            c.beginPath(); c.arc(s / 2, s / 2, r, 0, 2 * Math.PI); c.stroke()
            c.beginPath(); c.ellipse(s / 2 - r * 0.45, s / 2 - r, r * 0.9, 2 * r); c.stroke()
            c.beginPath(); c.moveTo(s / 2 - r, s / 2); c.lineTo(s / 2 + r, s / 2); c.stroke()
        } else if (symbol === "mic.fill") {
            c.beginPath(); c.roundedRect(s * 0.34, s * 0.05, s * 0.32, s * 0.55, s * 0.16, s * 0.16); c.fill()
            c.beginPath(); c.arc(s / 2, s * 0.42, s * 0.3, 0, Math.PI); c.stroke()
            c.beginPath(); c.moveTo(s / 2, s * 0.72); c.lineTo(s / 2, s * 0.95); c.stroke()
        } else if (symbol === "hand.tap.fill") {
            c.beginPath(); c.roundedRect(s * 0.38, s * 0.05, s * 0.24, s * 0.6, s * 0.12, s * 0.12); c.fill()
            c.beginPath(); c.roundedRect(s * 0.22, s * 0.45, s * 0.56, s * 0.5, s * 0.15, s * 0.15); c.fill()
        } else if (symbol === "repeat.1") {
            c.beginPath(); c.arc(s / 2, s / 2, s * 0.38, Math.PI * 1.15, Math.PI * 2.85); c.stroke()
            c.beginPath(); c.moveTo(s * 0.5, s * 0.38); c.lineTo(s * 0.5, s * 0.66); c.stroke()
        }
    }
}
