import QtQuick
import Tarvik

// One thing learned lately; its whole row opens the Knowledge tab that shows it.
Item {
    id: row

    required property string icon
    required property string title
    required property string detail
    required property string age
    required property string tabHint

    signal clicked()

    implicitHeight: Math.max(texts.implicitHeight, ageText.implicitHeight)
    opacity: tap.pressed ? 0.7 : 1

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: tabHint
    Accessible.onPressAction: row.clicked()

    Item {
        id: iconBox
        width: 18
        height: 16
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 2
            symbol: row.icon
            size: 12
            color: Theme.colors.textMuted
        }
    }
    Column {
        id: texts
        anchors.left: iconBox.right
        anchors.leftMargin: 12
        anchors.right: ageText.left
        anchors.rightMargin: 8
        spacing: 2
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: Theme.typography.bodySmall.family
            font.pixelSize: Theme.typography.bodySmall.pixelSize
            font.weight: Font.Medium
            color: Theme.colors.textPrimary
        }
        Text {
            width: parent.width
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }
    Text {
        id: ageText
        anchors.right: parent.right
        text: row.age
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
    TapHandler {
        id: tap
        onTapped: row.clicked()
    }
}
