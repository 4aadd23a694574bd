import QtQuick
import Tarvik

// Whether drafts the user asks for may search the web. Turning it on asks first (the page's
// look-up alert); turning it off withdraws the permission.
SettingsSwitchRow {
    required property WritingViewModel viewModel

    objectName: "lookupRow"
    title: "Let drafts you ask for look things up"
    detail: viewModel.lookupDescription
    isOn: viewModel.lookupsAllowed
    onToggled: on => viewModel.lookupsAllowed = on
}
