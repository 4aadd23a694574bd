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
    // The role of the entries' flag that draws them as a divider between groups, which cannot
    // be picked; "" for none.
    property string dividerRole
    // Whether the box is as wide as its widest entry, rather than at least the standard width.
    // Read from a list of entries; another model keeps the standard width.
    property bool fitsWidestEntry
    readonly property real widestEntryWidth: {
        if (!fitsWidestEntry || !Array.isArray(model))
            return 0;
        let widest = 0;
        for (const entry of model)
            widest = Math.max(widest, entryMetrics.advanceWidth(textRole ? entry[textRole] : entry));
        return Math.ceil(widest);
    }

    implicitWidth: widestEntryWidth > 0 ? widestEntryWidth + leftPadding + rightPadding : Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
    leftPadding: 10
    rightPadding: 10 + indicator.width + spacing
    spacing: 8
    font: Theme.typography.bodyMedium

    FontMetrics {
        id: entryMetrics
        font: box.font
    }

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
        readonly property bool isDivider: box.dividerRole !== "" && modelData[box.dividerRole] === true

        width: ListView.view.width
        enabled: !isHeader && !isDivider
        implicitHeight: isDivider ? 9 : label.implicitHeight + 14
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
            visible: !row.isDivider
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
            color: row.enabled && (row.highlighted || row.down) ? Theme.colors.bgHover : "transparent"

            Rectangle {
                visible: row.isDivider
                anchors.verticalCenter: parent.verticalCenter
                x: 6
                width: parent.width - 12
                height: 1
                color: Theme.colors.borderSubtle
            }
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
