import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The licence notices of the open-source software in Tarvik, over the window while `shown`.
// Done, Return and Escape close it, each reported by done().
Popup {
    id: sheet

    property bool shown
    property string notices

    signal done()

    objectName: "acknowledgementsSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(640, parent ? parent.width - 32 : 640)
    height: Math.min(560, parent ? parent.height - 32 : 560)
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    // Opened and closed rather than bound: closing by itself would break a binding of `visible`.
    onShownChanged: shown ? open() : close()
    Component.onCompleted: {
        if (shown)
            open();
    }
    onClosed: {
        if (sheet.shown)
            sheet.done();
    }

    background: Rectangle {
        radius: 12
        color: Theme.colors.bgApp
        border.color: Theme.colors.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    contentItem: ColumnLayout {
        spacing: 0
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: sheet.opened
            onActivated: sheet.done()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Text {
                Layout.fillWidth: true
                text: "Acknowledgements"
                textFormat: Text.PlainText
                font: Theme.typography.labelLarge
                color: Theme.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            TVButtonPrimary {
                objectName: "acknowledgementsDone"
                text: "Done"
                onClicked: sheet.done()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.colors.border
        }
        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: noticesText.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: TVScrollBar {
                policy: T.ScrollBar.AlwaysOn
            }
            TextEdit {
                id: noticesText
                objectName: "noticesText"
                x: 16
                y: 16
                width: scroller.width - 32
                text: sheet.notices
                textFormat: TextEdit.PlainText
                font.family: Theme.typography.monoSmall.family
                font.pixelSize: 11
                color: Theme.colors.textSecondary
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                selectionColor: Theme.colors.accentPrimary
            }
        }
    }
}
