import QtQuick

// The content of the recorder panel: the pill centred on a clear area, and the pill's alert.
Item {
    id: panel

    required property var view
    property bool animated: true

    signal dotClicked()
    signal menuRequested(string menu, rect anchor)
    signal contextMenuRequested()
    signal accessibilityTurnOnRequested()

    // The pill's rectangle in the panel as it is drawn now, for the window mask.
    readonly property rect pillArea: Qt.rect(pill.x, pill.y, pill.width, pill.height)

    width: 520
    height: 84

    RecorderPill {
        id: pill
        objectName: "pill"
        anchors.centerIn: parent
        view: panel.view
        animated: panel.animated
        onDotClicked: panel.dotClicked()
        onContextMenuRequested: panel.contextMenuRequested()
        onMenuRequested: (menu, anchor) => {
            const place = anchor.mapToGlobal(0, 0)
            panel.menuRequested(menu, Qt.rect(place.x, place.y, anchor.width, anchor.height))
        }
    }

    AccessibilityAlert {
        view: panel.view
        onTurnOnRequested: panel.accessibilityTurnOnRequested()
    }
}
