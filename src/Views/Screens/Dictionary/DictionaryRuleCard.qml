import QtQuick
import Tarvik

// One replacement rule: the trigger, an arrow and what replaces it, its chips, and its switch.
// Pointing at the card shows its edit and delete buttons; a click anywhere else on it edits the
// rule. The card changes nothing itself; it reports through its signals.
Item {
    id: card

    required property string ruleId
    required property string trigger
    required property string replacement
    required property bool removesTrigger
    required property bool isEnabled
    required property var chips
    readonly property bool isHovered: hover.hovered

    signal toggled(bool isEnabled)
    signal editRequested()
    signal deleteRequested()

    implicitHeight: Math.max(ruleText.implicitHeight, toggle.implicitHeight) + 28

    HoverHandler {
        id: hover
    }
    // Beneath the row, so the switch and the buttons keep their own clicks.
    MouseArea {
        objectName: "ruleCardArea"
        anchors.fill: parent
        onClicked: card.editRequested()
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.bgCard
        border.width: 1
        border.color: Qt.alpha(Theme.colors.border, card.isHovered ? 1 : 0.5)
        Behavior on border.color {
            ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }

    // The trigger, the arrow and the replacement, 12 apart; when the room runs short each text
    // keeps at least half of it and is cut off at its end.
    Item {
        id: ruleText
        objectName: "ruleText"
        readonly property real room: Math.max(0, chipRow.x - 28 - x)
        readonly property real textRoom: Math.max(0, room - arrow.width - 24)
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(room, triggerText.implicitWidth + arrow.width + replacementText.implicitWidth + 24)
        height: triggerText.implicitHeight
        opacity: card.isEnabled ? 1 : 0.45

        Text {
            id: triggerText
            objectName: "ruleTrigger"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(ruleText.textRoom / 2, ruleText.textRoom - replacementText.implicitWidth))
            text: card.trigger
            textFormat: Text.PlainText
            font.family: Theme.typography.bodyMedium.family
            font.pixelSize: Theme.typography.bodyMedium.pixelSize
            font.weight: Font.Medium
            color: Theme.colors.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        SymbolIcon {
            id: arrow
            x: triggerText.width + 12
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.right"
            size: 11
            color: Theme.colors.textMuted
        }
        Text {
            id: replacementText
            objectName: "ruleReplacement"
            x: arrow.x + arrow.width + 12
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, ruleText.textRoom - triggerText.width))
            text: card.replacement
            textFormat: Text.PlainText
            font.family: Theme.typography.bodyMedium.family
            font.pixelSize: Theme.typography.bodyMedium.pixelSize
            font.italic: card.removesTrigger
            color: card.removesTrigger ? Theme.colors.textMuted : Theme.colors.textSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Row {
        id: chipRow
        anchors.right: actions.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        opacity: card.isEnabled ? 1 : 0.45
        Repeater {
            model: card.chips
            delegate: RuleChip {
                required property string modelData
                objectName: "ruleChip-" + modelData
                text: modelData
            }
        }
    }
    // Opens only while the card is pointed at, so the row keeps no room for the buttons otherwise.
    Item {
        id: actions
        objectName: "ruleActions"
        anchors.right: toggle.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: card.isHovered ? 56 : 0
        height: 24
        clip: true
        Behavior on width {
            NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
        }

        Row {
            anchors.right: parent.right
            spacing: 4
            visible: card.isHovered
            RuleIconButton {
                objectName: "ruleEdit"
                symbol: "pencil"
                accessibleName: "Edit"
                onClicked: card.editRequested()
            }
            RuleIconButton {
                objectName: "ruleDelete"
                symbol: "trash"
                accessibleName: "Delete"
                onClicked: card.deleteRequested()
            }
        }
    }
    TVSwitch {
        id: toggle
        objectName: "ruleSwitch"
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        checked: card.isEnabled
        Accessible.name: "Use this rule"
        // The switch flips itself; the rule's own value is what it shows once reported.
        onToggled: {
            card.toggled(checked);
            checked = Qt.binding(() => card.isEnabled);
        }
    }
}
