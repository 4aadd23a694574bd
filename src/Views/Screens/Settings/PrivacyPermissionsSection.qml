import QtQuick
import QtQuick.Layouts
import Tarvik

// The two permissions dictation cannot work without, each with "Enable" until granted.
SettingsSection {
    id: section

    required property PrivacySettingsTabModel viewModel

    SettingsSectionHeader {
        icon: "shield"
        title: "App permissions"
        subtitle: "Required for dictation and pasting"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10

        SettingsPermissionItem {
            objectName: "microphoneRow"
            Layout.fillWidth: true
            icon: "mic.fill"
            title: "Microphone"
            desc: "Hears you while you dictate"
            isGranted: section.viewModel.microphoneGranted
            onEnableClicked: section.viewModel.enableMicrophone()
        }
        SettingsPermissionItem {
            objectName: "accessibilityRow"
            Layout.fillWidth: true
            icon: "hand.raised.fill"
            title: "Accessibility"
            desc: "Puts text where your cursor is and reads the field you write in"
            isGranted: section.viewModel.accessibilityGranted
            failure: section.viewModel.accessibilityFailedAt === "permissions" ? section.viewModel.accessibilityFailure : ""
            onEnableClicked: section.viewModel.enableAccessibility("permissions")
        }
        SetupNote {
            objectName: "reopenNote"
            Layout.fillWidth: true
            visible: section.viewModel.showsReopenNote
            text: "Apps that were already open may need to be reopened before Tarvik can read them."
        }
    }
}
