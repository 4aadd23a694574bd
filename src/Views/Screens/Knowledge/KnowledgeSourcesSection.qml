import QtQuick
import QtQuick.Layouts
import Tarvik

// "Where Tarvik learns": learning from edits with its switch (and what it still needs), what
// happens to dictations with the consent a cloud provider needs, and where typed messages are
// learned from. A switch shows the stored state again after every click, so a click the view
// model only asks about leaves it as it was.
SettingsSection {
    id: section

    required property KnowledgeOverviewTabModel viewModel

    SettingsSectionHeader {
        icon: "arrow.triangle.branch"
        title: "Where Tarvik learns"
        subtitle: "What Tarvik reads, and where it goes"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        ColumnLayout {
            objectName: "editsRow"
            Layout.fillWidth: true
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                KnowledgeSourceLabel {
                    title: "Your edits after dictating"
                    detail: section.viewModel.editsDescription
                    note: section.viewModel.defaultDescription
                }
                TVSwitch {
                    objectName: "learningSwitch"
                    Layout.alignment: Qt.AlignTop
                    checked: section.viewModel.learningEnabled
                    Accessible.name: "Learn from your edits after dictating"
                    onToggled: {
                        section.viewModel.learningEnabled = checked;
                        checked = Qt.binding(() => section.viewModel.learningEnabled);
                    }
                }
            }
            RowLayout {
                objectName: "accessibilityNotice"
                Layout.fillWidth: true
                visible: section.viewModel.showsAccessibilityNotice
                spacing: 10
                Text {
                    Layout.fillWidth: true
                    text: "Accessibility access is needed to see your edits."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                }
                TVButtonSecondary {
                    objectName: "turnOnAccessibility"
                    text: "Turn On Accessibility"
                    onClicked: section.viewModel.turnOnAccessibility()
                }
            }
            Text {
                objectName: "accessibilityFailure"
                Layout.fillWidth: true
                visible: section.viewModel.showsAccessibilityNotice && text !== ""
                text: section.viewModel.accessibilityFailure
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.accentError
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.colors.border
        }
        RowLayout {
            objectName: "dictationRow"
            Layout.fillWidth: true
            spacing: 16
            KnowledgeSourceLabel {
                title: "What you dictate"
                detail: section.viewModel.dictationDescription
            }
            TVSwitch {
                objectName: "consentSwitch"
                Layout.alignment: Qt.AlignTop
                visible: section.viewModel.showsConsentSwitch
                checked: section.viewModel.knowledgeAllowed
                Accessible.name: section.viewModel.consentSwitchLabel
                onToggled: {
                    section.viewModel.knowledgeAllowed = checked;
                    checked = Qt.binding(() => section.viewModel.knowledgeAllowed);
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.colors.border
        }
        RowLayout {
            objectName: "typingRow"
            Layout.fillWidth: true
            spacing: 16
            KnowledgeSourceLabel {
                title: "What you type"
                detail: section.viewModel.typingDescription
            }
            TVButtonSecondary {
                objectName: "openWriting"
                Layout.alignment: Qt.AlignTop
                text: "Open Writing"
                onClicked: section.viewModel.openWriting()
            }
        }
    }
}
