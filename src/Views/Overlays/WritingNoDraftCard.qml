import QtQuick
import Tarvik

// Why no draft can be made: the symbol, the headline and the detail under it, at the width its
// texts take on one line each, or narrower with the texts wrapped (the view decides). A capsule
// without a detail, a rounded card with one.
Item {
    id: card

    required property var view
    readonly property bool hasDetail: view.detail.length > 0
    readonly property real horizontalPadding: hasDetail ? 14 : 12
    readonly property real verticalPadding: hasDetail ? 10 : 7
    readonly property real chrome: 2 * horizontalPadding + 2 + 16 + 8
    readonly property real naturalWidth: chrome + Math.ceil(Math.max(titleMetrics.width, hasDetail ? detailMetrics.width : 0))

    readonly property real cornerRadius: hasDetail ? 10 : height / 2 - 1
    width: view.width(naturalWidth)
    implicitWidth: width
    implicitHeight: Math.max(column.implicitHeight, symbol.height) + 2 * verticalPadding + 2

    Accessible.role: Accessible.StaticText
    Accessible.name: hasDetail ? view.title + ". " + view.detail : view.title

    TextMetrics {
        id: titleMetrics
        font: Theme.typography.captionBold
        text: card.view.title
    }
    TextMetrics {
        id: detailMetrics
        font: Theme.typography.captionSmall
        text: card.view.detail
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: card.hasDetail ? 10 : height / 2
        color: Theme.colors.bgCard
        border.width: 1
        border.color: Theme.colors.border
    }
    SymbolIcon {
        id: symbol
        x: card.horizontalPadding + 1
        y: card.hasDetail ? card.verticalPadding + 1 + 1 : (card.height - height) / 2
        size: 16
        symbol: card.view.symbol
        color: Theme.colors.textSecondary
        Accessible.ignored: true
    }
    Column {
        id: column
        x: symbol.x + 16 + 8
        y: card.hasDetail ? card.verticalPadding + 1 : (card.height - implicitHeight) / 2
        width: card.width - x - card.horizontalPadding - 1
        spacing: 2
        Text {
            objectName: "title"
            width: parent.width
            text: card.view.title
            textFormat: Text.PlainText
            font: Theme.typography.captionBold
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "detail"
            visible: card.hasDetail
            width: parent.width
            text: card.view.detail
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
            wrapMode: Text.Wrap
        }
    }
}
