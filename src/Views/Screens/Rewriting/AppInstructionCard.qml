import QtQuick
import QtQuick.Layouts
import Tarvik

// One app's own instruction: the app, its earlier versions, whether it is in use, its removal,
// and its text.
Rectangle {
    id: card

    required property string ruleId
    required property string applicationName
    required property string bundleIdentifier
    required property string prompt
    required property bool isEnabled

    signal history()
    signal switched(bool on)
    signal removed()
    signal edited(string text)

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 28
    radius: 10
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Theme.colors.borderSubtle

    ColumnLayout {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "appName"
                    Layout.fillWidth: true
                    text: card.applicationName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.typography.labelMedium
                    color: Theme.colors.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: card.bundleIdentifier
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
            }
            EarlierVersionsButton {
                objectName: "ruleHistory"
                title: "Instruction for " + card.applicationName
                onClicked: card.history()
            }
            TVSwitch {
                objectName: "ruleSwitch"
                checked: card.isEnabled
                Accessible.name: "Use instruction for " + card.applicationName
                onToggled: {
                    card.switched(checked);
                    checked = Qt.binding(() => card.isEnabled);
                }
            }
            TVButton {
                objectName: "ruleRemove"
                symbol: "trash"
                font: Theme.typography.bodySmall
                foreground: Theme.colors.textMuted
                pressedBackground: Theme.colors.bgHover
                horizontalPadding: 4
                verticalPadding: 4
                radius: 4
                helpText: "Remove this instruction"
                Accessible.name: "Remove instruction for " + card.applicationName
                onClicked: card.removed()
            }
        }
        InstructionEditor {
            objectName: "ruleEditor"
            minimumHeight: 92
            instruction: card.prompt
            Accessible.name: "Instruction for " + card.applicationName
            onEdited: text => card.edited(text)
        }
    }
}
