import QtQuick
import QtQuick.Controls
import Tarvik

// One learned correction or spelling as a card: a correction's heard and written forms joined by
// an arrow (a spelling's written form alone), the status badge, the evidence and the note, and on
// the right the actions the row is given. The words are cut short on one line; the lines under
// them wrap.
Rectangle {
    id: row

    // The row's map from the Words tab's view model.
    required property var item

    signal makeRule()
    signal remove()
    signal forget()

    readonly property bool hasActions: item.offersMakeRule || item.offersRemove || item.offersForget

    implicitHeight: Math.max(texts.implicitHeight, actions.implicitHeight) + 24
    radius: 12
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Qt.alpha(Theme.colors.border, 0.5)

    Column {
        id: texts
        x: 16
        y: 12
        width: row.width - 32 - (row.hasActions ? actions.width + 14 + 12 : 0)
        spacing: 5

        Row {
            id: headline
            readonly property real wordsWidth: texts.width - badge.width - 10
                                               - (row.item.showsHeard ? arrow.width + 20 : 0)
            spacing: 10

            Text {
                id: heard
                objectName: "learnedHeard"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.item.showsHeard
                width: Math.min(implicitWidth, Math.max(headline.wordsWidth / 2, headline.wordsWidth - written.implicitWidth))
                text: row.item.heard
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.typography.bodyMedium
                color: Theme.colors.textMuted
            }
            SymbolIcon {
                id: arrow
                anchors.verticalCenter: parent.verticalCenter
                visible: row.item.showsHeard
                symbol: "arrow.right"
                size: 11
                color: Theme.colors.textMuted
                Accessible.role: Accessible.Graphic
                Accessible.name: "becomes"
            }
            Text {
                id: written
                objectName: "learnedWritten"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, headline.wordsWidth - (heard.visible ? heard.width : 0))
                text: row.item.written
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.typography.bodyMedium.family
                font.pixelSize: Theme.typography.bodyMedium.pixelSize
                font.weight: Font.Medium
                color: Theme.colors.textPrimary
            }
            LearnedStatusBadge {
                id: badge
                objectName: "learnedBadge"
                anchors.verticalCenter: parent.verticalCenter
                title: row.item.badgeTitle
                icon: row.item.badgeIcon
                tint: Theme.colors[row.item.badgeColor]
            }
        }
        Text {
            objectName: "learnedEvidence"
            width: texts.width
            text: row.item.evidence
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
        Text {
            objectName: "learnedNote"
            visible: row.item.note !== ""
            width: texts.width
            text: row.item.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textSecondary
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 12
        spacing: 6

        TVButtonGhost {
            objectName: "learnedMakeRule"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.item.offersMakeRule
            text: "Make rule"
            TVToolTip {
                visible: makeRuleHover.hovered
                text: "Keep this as a dictionary rule you control"
            }
            onClicked: row.makeRule()
            HoverHandler {
                id: makeRuleHover
            }
        }
        Item {
            objectName: "learnedRemove"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.item.offersRemove
            implicitWidth: 24
            implicitHeight: 24
            Accessible.role: Accessible.Button
            Accessible.name: "Remove " + row.item.written
            Accessible.onPressAction: row.remove()
            TVToolTip {
                visible: removeHover.hovered
                text: "Stop using this and do not learn it again"
            }

            SymbolIcon {
                anchors.centerIn: parent
                symbol: "trash"
                size: 12
                color: Theme.colors.textMuted
            }
            HoverHandler {
                id: removeHover
            }
            TapHandler {
                onTapped: row.remove()
            }
        }
        TVButtonGhost {
            objectName: "learnedForget"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.item.offersForget
            text: "Allow again"
            TVToolTip {
                visible: forgetHover.hovered
                text: "Forget this item so it can be learned again"
            }
            onClicked: row.forget()
            HoverHandler {
                id: forgetHover
            }
        }
    }
}
