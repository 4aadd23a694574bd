import QtQuick
import QtQuick.Layouts
import Tarvik

// A card of a settings-like page: its children stacked at the leading edge with no spacing of
// their own. As wide as its content needs, or the whole width of its column when it starts with
// a SettingsSectionHeader.
ThemedCard {
    id: section

    default property alias content: stack.data
    readonly property bool spansColumn: stack.children.length > 0 && stack.children[0].stretchesCard === true

    padding: 24
    cornerRadius: 12
    width: spansColumn && parent ? parent.width : implicitWidth
    // In a tab's column (SettingsTabContent).
    Layout.fillWidth: spansColumn
    Layout.alignment: Qt.AlignHCenter
    implicitWidth: stack.implicitWidth + 2 * padding
    implicitHeight: stack.implicitHeight + 2 * padding

    ColumnLayout {
        id: stack
        width: parent.width
        spacing: 0
    }
}
