import QtQuick
import QtQuick.Layouts
import Tarvik

// Text near the cursor: whether dictation reads it, whether it may go to a cloud model (asked
// first), the way to the separate learning choice, and the apps never read.
SettingsSection {
    id: section

    required property PrivacySettingsTabModel viewModel

    SettingsSectionHeader {
        icon: "text.cursorarrow"
        title: "Text near the cursor"
        subtitle: "Helps Tarvik spell names and fit the conversation"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        SettingsSwitchRow {
            objectName: "nearbyTextRow"
            title: "Use text near the cursor"
            detail: "While you dictate, Tarvik reads the text around the cursor, nearby text such as the conversation, and who the message is to. It never changes your selection or clipboard, and none of it is saved to History."
            isOn: section.viewModel.readsNearbyText
            onToggled: on => section.viewModel.readsNearbyText = on
        }
        // Anchored rather than laid out: the sentence's height follows its wrapping at once.
        Item {
            id: accessibilityHint
            objectName: "accessibilityHint"
            Layout.fillWidth: true
            visible: section.viewModel.readsNearbyText && !section.viewModel.accessibilityGranted
            implicitHeight: Math.max(hint.implicitHeight, enable.implicitHeight)
            Text {
                id: hint
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - enable.width - 10
                text: "Accessibility access is needed to read text near the cursor."
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
            TVButtonSecondary {
                id: enable
                objectName: "enableAccessibility"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Enable"
                onClicked: section.viewModel.enableAccessibility("nearbyText")
            }
        }
        Text {
            objectName: "nearbyTextAccessibilityFailure"
            Layout.fillWidth: true
            visible: accessibilityHint.visible && section.viewModel.accessibilityFailedAt === "nearbyText"
            text: section.viewModel.accessibilityFailure
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.accentError
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            visible: section.viewModel.readsNearbyText
            text: "Whisper uses it while transcribing. Parakeet uses it only when rewriting is on."
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
            wrapMode: Text.Wrap
        }
        SettingsDivider {
            visible: section.viewModel.showsCloudRow
        }
        SettingsSwitchRow {
            objectName: "cloudRow"
            visible: section.viewModel.showsCloudRow
            title: section.viewModel.cloudRowTitle
            detail: "Until you allow this, text near the cursor stays on this computer. Changing the connection on the Models page turns this off."
            isOn: section.viewModel.cloudAllowed
            onToggled: on => section.viewModel.cloudAllowed = on
        }
        SettingsDivider {
            visible: section.viewModel.readsNearbyText
        }
        // Anchored rather than laid out: the sentence's height follows its wrapping at once.
        Item {
            objectName: "learningRow"
            Layout.fillWidth: true
            visible: section.viewModel.readsNearbyText
            implicitHeight: Math.max(learning.implicitHeight, openKnowledge.implicitHeight)
            Text {
                id: learning
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - openKnowledge.width - 12
                text: "Learning can use this text too. That is a separate choice under Knowledge, Style."
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
            TVButtonGhost {
                id: openKnowledge
                objectName: "openKnowledge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Open Knowledge"
                onClicked: section.viewModel.openKnowledgeStyle()
            }
        }
        PrivacyExcludedApps {
            Layout.fillWidth: true
            viewModel: section.viewModel
        }
    }
}
