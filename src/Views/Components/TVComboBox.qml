import QtQuick
import QtQuick.Templates as T
import Tarvik

// A drop-down choice on the card colour; its list opens below it in the same colours.
T.ComboBox {
    id: box

    // The role of the entries' flag that puts a check mark before them; "" for none.
    property string checkedRole
    // The role of the entries' flag that makes them a group's heading, which cannot be chosen;
    // "" for none.
    property string headerRole

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
    leftPadding: 10
    rightPadding: 10 + indicator.width + spacing
    spacing: 8
    font: Theme.typography.bodyMedium

    contentItem: Text {
        text: box.displayText
        textFormat: Text.PlainText
        font: box.font
        color: box.enabled ? Theme.colors.textPrimary : Theme.colors.textDisabled
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: SymbolIcon {
        x: box.width - width - 10
        y: (box.height - height) / 2
        symbol: "chevron.down"
        size: 14
        color: Theme.colors.textSecondary
    }

    background: TVFieldBackground {
        implicitWidth: 160
        focused: box.visualFocus || box.down
        enabled: box.enabled
    }

    delegate: T.ItemDelegate {
        id: row

        required property int index
        required property var modelData
        readonly property bool isHeader: box.headerRole !== "" && modelData[box.headerRole] === true

        width: ListView.view.width
        enabled: !isHeader
        implicitHeight: label.implicitHeight + 14
        leftPadding: box.checkedRole ? 30 : 10
        rightPadding: 10
        highlighted: box.highlightedIndex === index

        indicator: SymbolIcon {
            x: 10
            y: (row.height - height) / 2
            size: 12
            symbol: "checkmark"
            color: Theme.colors.brandAccent
            visible: box.checkedRole !== "" && row.modelData[box.checkedRole] === true
        }

        contentItem: Text {
            id: label
            text: box.textRole ? (Array.isArray(box.model) ? row.modelData[box.textRole] : row.modelData) : row.modelData
            textFormat: Text.PlainText
            font: row.isHeader ? Theme.typography.captionBold
                               : box.currentIndex === row.index ? Theme.typography.labelMedium : box.font
            color: row.isHeader ? Theme.colors.textMuted : Theme.colors.textPrimary
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 6
            color: !row.isHeader && (row.highlighted || row.down) ? Theme.colors.bgHover : "transparent"
        }
    }

    popup: T.Popup {
        y: box.height + 4
        width: box.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        padding: 4

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.delegateModel
            currentIndex: box.highlightedIndex
            T.ScrollBar.vertical: TVScrollBar { }
        }
        background: Rectangle {
            radius: 8
            color: Theme.colors.bgCard
            border.color: Theme.colors.border
        }
    }
}
