import QtQuick
import Tarvik

// The main window's sidebar: the logo, the scrolling list of page groups, the app group below it
// and the footer. It marks `selection` (a page title, or "" for none) and reports a clicked row
// through activated.
Item {
    id: sidebar

    property string selection

    signal activated(string item)

    implicitWidth: 232

    SidebarHeader {
        id: header
        x: 20
        y: 52
        width: parent.width - 40
    }
    Flickable {
        id: list
        anchors.top: header.bottom
        anchors.topMargin: 22
        anchors.bottom: appBlock.top
        anchors.bottomMargin: 12
        width: parent.width
        clip: true
        contentHeight: groups.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: groups
            x: 14
            width: list.width - 28
            spacing: 18
            Repeater {
                model: SidebarContent.navigationGroups
                SidebarGroupBlock {
                    required property var modelData
                    width: groups.width
                    group: modelData
                    selection: sidebar.selection
                    onActivated: item => sidebar.activated(item)
                }
            }
        }
    }
    SidebarGroupBlock {
        id: appBlock
        x: 14
        width: parent.width - 28
        anchors.bottom: footer.top
        anchors.bottomMargin: 12
        group: SidebarContent.appGroup
        selection: sidebar.selection
        onActivated: item => sidebar.activated(item)
    }
    OnDeviceBadge {
        id: footer
        x: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 8
    }
}
