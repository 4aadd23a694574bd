import QtQuick
import Tarvik

// The top of a tabbed page: its title, an optional accessory at the end of the title line, and a
// strip of one tab per case of the page's tab model ([{id, title, icon}], in case order). The
// header keeps no selection of its own: it marks `selection` and reports a clicked tab through
// tabActivated, which the page assigns to where its selection lives.
Column {
    id: header

    property string title
    property var tabs: []
    property string selection
    property Component accessory: null

    signal tabActivated(string tab)

    leftPadding: 24
    rightPadding: 24
    topPadding: 24
    bottomPadding: 16
    spacing: 16

    Item {
        width: header.width - header.leftPadding - header.rightPadding
        height: Math.max(titleText.implicitHeight, accessorySlot.height)

        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            textFormat: Text.PlainText
            font: Theme.typography.displayLarge
            color: Theme.colors.textPrimary
        }
        Loader {
            id: accessorySlot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: header.accessory
        }
    }
    Row {
        Repeater {
            model: header.tabs
            PageTabButton {
                required property var modelData
                objectName: "page-tab-" + modelData.id
                title: modelData.title
                icon: modelData.icon
                isSelected: modelData.id === header.selection
                onClicked: header.tabActivated(modelData.id)
            }
        }
    }
}
