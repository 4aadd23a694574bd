import QtQuick
import QtQuick.Layouts
import Tarvik

// What Tarvik may use: the setup guide's three presets, applied in one click, and a note when the
// settings match none of them or wait for a consent.
SettingsSection {
    id: section

    required property PrivacySettingsTabModel viewModel

    SettingsSectionHeader {
        icon: "hand.raised"
        title: "What Tarvik may use"
        subtitle: "What it reads while you write, what it learns from, and what your model may receive"
    }
    SetupPrivacyOptions {
        objectName: "presets"
        Layout.fillWidth: true
        Layout.topMargin: 16
        cards: section.viewModel.presets
        onChosen: preset => section.viewModel.choosePreset(preset)
    }
    Text {
        objectName: "usesNote"
        Layout.fillWidth: true
        Layout.topMargin: 12
        visible: text !== ""
        text: section.viewModel.usesNote
        textFormat: Text.PlainText
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
}
