import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// What every tab of a settings-like page holds: its cards in one centred column, 16 apart and
// inset 24, scrolling vertically with the scroll indicator shown.
Flickable {
    id: tab

    default property alias cards: column.data

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    T.ScrollBar.vertical: TVScrollBar {
        policy: T.ScrollBar.AlwaysOn
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: tab.width - 48
        spacing: 16
    }
}
