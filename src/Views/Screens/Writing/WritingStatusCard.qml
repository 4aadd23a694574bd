import QtQuick
import QtQuick.Layouts
import Tarvik

// The top of the Writing page: whether the companion works, where its text goes, and while it is
// switched on, the steps still missing: Accessibility first, then what the connection needs.
Rectangle {
    id: card

    required property WritingViewModel viewModel

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Theme.colors.brandAccentSoft

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 1
                size: 14
                symbol: "pencil.line"
                color: Theme.colors.brandAccent
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Text {
                    objectName: "statusTitle"
                    Layout.fillWidth: true
                    text: card.viewModel.statusTitle
                    textFormat: Text.PlainText
                    font: Theme.typography.labelLarge
                    color: Theme.colors.textPrimary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "statusDescription"
                    Layout.fillWidth: true
                    text: card.viewModel.statusDescription
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                    wrapMode: Text.Wrap
                }
            }
        }
        WritingSetupStep {
            objectName: "accessibilityStep"
            visible: card.viewModel.showsAccessibilityStep
            text: "Allow Accessibility so Tarvik can read the field you type in."
            action: "Turn On Accessibility"
            onPerformed: card.viewModel.turnOnAccessibility()
        }
        WritingSetupStep {
            objectName: "readinessStep"
            visible: card.viewModel.readinessStep !== ""
            text: card.viewModel.readinessStep
            action: card.viewModel.readinessAction
            onPerformed: card.viewModel.performReadinessStep()
        }
    }
}
