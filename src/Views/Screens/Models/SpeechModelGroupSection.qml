import QtQuick
import Tarvik

// One engine family of the speech catalogue: its title and subtitle, for the user's own models the
// button that adds one, and a card per model.
Column {
    id: section

    // {title, subtitle, isCustom, rows}
    required property var group

    signal addRequested()

    spacing: 14

    Item {
        width: section.width
        height: Math.max(titleText.implicitHeight, addButton.visible ? addButton.implicitHeight : 0)

        Text {
            id: titleText
            text: section.group.title
            textFormat: Text.PlainText
            font: Theme.typography.sectionTitle
            color: Theme.colors.textPrimary
        }
        Text {
            anchors.left: titleText.right
            anchors.leftMargin: 10
            anchors.right: addButton.visible ? addButton.left : parent.right
            anchors.rightMargin: 10
            anchors.baseline: titleText.baseline
            text: section.group.subtitle
            textFormat: Text.PlainText
            font: Theme.typography.ui(12)
            color: Theme.colors.textMuted
            elide: Text.ElideRight
        }
        Item {
            id: addButton
            objectName: "addCustomModel"
            anchors.right: parent.right
            anchors.verticalCenter: titleText.verticalCenter
            visible: section.group.isCustom
            implicitWidth: addContent.implicitWidth
            implicitHeight: addContent.implicitHeight
            width: implicitWidth
            height: implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: "Add model"
            Accessible.onPressAction: section.addRequested()

            Row {
                id: addContent
                spacing: 5
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "plus"
                    size: 11
                    color: Theme.colors.brandAccent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Add model"
                    textFormat: Text.PlainText
                    font: Theme.typography.uiBold(12)
                    color: Theme.colors.brandAccent
                }
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: section.addRequested()
            }
        }
    }
    Repeater {
        model: section.group.rows
        SpeechModelRow {
            required property var modelData
            width: section.width
            row: modelData
        }
    }
}
