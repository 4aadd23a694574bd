import QtQuick
import Tarvik

// What a Knowledge tab says while it has nothing to list, and what the user can do about it,
// centred in the tab's width.
Column {
    id: empty

    property string title
    property string detail

    topPadding: 32
    bottomPadding: 32
    spacing: 8

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, empty.width)
        horizontalAlignment: Text.AlignHCenter
        text: empty.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.labelLarge
        color: Theme.colors.textPrimary
    }
    Text {
        objectName: "emptyDetail"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(420, empty.width)
        horizontalAlignment: Text.AlignHCenter
        text: empty.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
    }
}
