import QtQuick
import QtQuick.Layouts
import Tarvik

// The apps Tarvik never reads, by their stored identities, each with "Allow" to read it again, a
// button to exclude the app last dictated into, and one to pick installed apps to leave out.
ColumnLayout {
    id: block

    required property PrivacySettingsTabModel viewModel

    spacing: 12

    SettingsDivider {}
    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3
            Text {
                Layout.fillWidth: true
                text: "Excluded apps"
                textFormat: Text.PlainText
                font: Theme.typography.bodyMedium
                color: Theme.colors.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: "Tarvik never reads these apps, for any purpose."
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
        }
        TVButtonSecondary {
            objectName: "excludeLastApp"
            Layout.alignment: Qt.AlignTop
            visible: text !== ""
            text: block.viewModel.excludeButtonText
            Accessible.description: "Exclude the app you last dictated into"
            onClicked: block.viewModel.excludeLastApp()
        }
        TVButtonSecondary {
            objectName: "leaveOutAppButton"
            Layout.alignment: Qt.AlignTop
            text: "Leave out an app…"
            onClicked: {
                block.viewModel.appPicker.startPickingApps();
                appPicker.open();
            }
        }
    }
    ExcludedAppPicker {
        id: appPicker
        viewModel: block.viewModel.appPicker
    }
    Text {
        objectName: "noApps"
        visible: block.viewModel.excludedApps.length === 0
        text: "No apps are excluded."
        textFormat: Text.PlainText
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
    Repeater {
        model: block.viewModel.excludedApps
        delegate: RowLayout {
            id: appRow
            required property string modelData
            objectName: "app-" + modelData
            Layout.fillWidth: true
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: appRow.modelData
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                elide: Text.ElideRight
            }
            TVButtonSecondary {
                objectName: "allow"
                text: "Allow"
                Accessible.name: "Allow " + appRow.modelData + " again"
                onClicked: block.viewModel.allowApp(appRow.modelData)
            }
        }
    }
}
