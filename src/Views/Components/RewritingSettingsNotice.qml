import QtQuick
import QtQuick.Layouts
import Tarvik

// Why the rewriting settings were not saved or cannot be used, with a button that reads them
// again. Shown only while the settings model holds such a message; in a layout it then takes no
// space at all.
ColumnLayout {
    id: notice

    required property RewritingSettingsModel settings

    visible: settings.settingsStorageMessage !== ""
    spacing: 8

    Text {
        objectName: "rewriting-settings-storage-message"
        Layout.fillWidth: true
        text: notice.settings.settingsStorageMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
    }
    TVButtonGhost {
        objectName: "rewriting-settings-retry"
        text: "Try again"
        Accessible.name: "Try reading saved rewriting settings again"
        onClicked: notice.settings.retrySavedSettings()
    }
}
