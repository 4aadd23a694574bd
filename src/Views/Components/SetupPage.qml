import QtQuick
import QtQuick.Templates as T
import Tarvik

// The frame of a setup step's page: the heading, the sentences under it, and the step's own
// content 24 below, in a left-aligned column at most 640 wide. Scrolls vertically unless
// `scrolls` is false.
Item {
    id: page

    property string title
    property string subtitle
    property bool scrolls: true
    default property alias content: body.data

    Flickable {
        id: scroller
        objectName: "setupPageScroller"
        anchors.fill: parent
        clip: true
        interactive: page.scrolls
        contentWidth: width
        contentHeight: column.height + 36 + 28
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: page.scrolls ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
        }

        Column {
            id: column
            x: 40
            y: 36
            width: Math.min(640, page.width - 80)
            spacing: 24

            Column {
                width: parent.width
                spacing: 8
                Text {
                    width: parent.width
                    text: page.title
                    textFormat: Text.PlainText
                    font: Theme.typography.displayMedium
                    color: Theme.colors.textPrimary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    text: page.subtitle
                    textFormat: Text.PlainText
                    font: Theme.typography.bodyLarge
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            Column {
                id: body
                width: parent.width
            }
        }
    }
}
