import QtQuick
import QtQuick.Layouts
import Tarvik

// Which model writes the suggestions and notes, a way to change it, and for a destination off
// this computer the consent to send typed text there.
SettingsSection {
    id: section

    required property WritingViewModel viewModel

    SettingsSectionHeader {
        icon: "cpu"
        title: "Model"
        subtitle: "The model you choose decides where your text goes"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                text: "Model"
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
            }
            Text {
                objectName: "modelSummary"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: section.viewModel.modelSummary
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textPrimary
                elide: Text.ElideMiddle
            }
            TVButtonGhost {
                objectName: "changeModel"
                text: "Change"
                onClicked: section.viewModel.changeModel()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            visible: section.viewModel.showsCloudSwitch
            color: Theme.colors.borderSubtle
        }
        SettingsSwitchRow {
            objectName: "cloudRow"
            visible: section.viewModel.showsCloudSwitch
            title: section.viewModel.cloudSwitchTitle
            detail: "Needed for a cloud model. Changing the connection on the Models page turns this off."
            isOn: section.viewModel.cloudAllowed
            onToggled: on => section.viewModel.cloudAllowed = on
        }
    }
}
