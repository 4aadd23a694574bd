import QtQuick
import Tarvik

// One kept version in the sheet of earlier versions: its date and how it came about, "In use" or
// "Restore", and its text, cut to four lines until "Show all" opens it. The text can be selected.
Rectangle {
    id: row

    required property string revisionId
    required property string date
    required property string restoreName
    required property string source
    required property bool isCurrent
    required property string text
    required property bool offersShowAll
    property bool isExpanded: false

    signal restoreClicked()

    implicitHeight: lines.implicitHeight + 28
    radius: 10
    color: Theme.colors.bgCard
    border.width: 1
    border.color: isCurrent ? Qt.alpha(Theme.colors.brandAccent, 0.6) : Theme.colors.borderSubtle

    FontMetrics {
        id: textMetrics
        font: Theme.typography.bodySmall
    }

    Column {
        id: lines
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 8

        Item {
            width: parent.width
            implicitHeight: Math.max(topLine.implicitHeight, restore.implicitHeight)

            Row {
                id: topLine
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.date
                    textFormat: Text.PlainText
                    font: Theme.typography.labelMedium
                    color: Theme.colors.textPrimary
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: sourceName.implicitWidth + 14
                    implicitHeight: sourceName.implicitHeight + 4
                    radius: height / 2
                    color: Theme.colors.bgHover
                    Text {
                        id: sourceName
                        anchors.centerIn: parent
                        text: row.source
                        textFormat: Text.PlainText
                        font: Theme.typography.badge
                        color: Theme.colors.textSecondary
                    }
                }
                Row {
                    objectName: "inUse"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.isCurrent
                    spacing: 4
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "checkmark"
                        size: 11
                        color: Theme.colors.brandAccent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "In use"
                        textFormat: Text.PlainText
                        font: Theme.typography.badge
                        color: Theme.colors.brandAccent
                    }
                }
            }
            TVButtonSecondary {
                id: restore
                objectName: "restore"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.isCurrent
                text: "Restore"
                Accessible.name: row.restoreName
                onClicked: row.restoreClicked()
            }
        }
        TextEdit {
            objectName: "revisionText"
            width: parent.width
            height: row.isExpanded ? implicitHeight : Math.min(implicitHeight, 4 * textMetrics.lineSpacing)
            clip: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: row.text
            textFormat: TextEdit.PlainText
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
            selectionColor: Theme.colors.brandAccent
            selectedTextColor: "#FFFFFF"
        }
        Text {
            objectName: "showAll"
            visible: row.offersShowAll
            text: row.isExpanded ? "Show less" : "Show all"
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: row.isExpanded = !row.isExpanded
            TapHandler {
                onTapped: row.isExpanded = !row.isExpanded
            }
        }
    }
}
