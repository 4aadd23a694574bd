import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tarvik

// The earlier versions of one instruction or learned style, newest first, as a sheet for one
// opening. Restore hands a version to the sheet's model and closes; Done and Escape only close.
// closed() tells whoever opened it that it is gone.
Popup {
    id: sheet

    required property PromptHistorySheetModel history

    objectName: "promptHistorySheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 520
    padding: 24
    modal: true
    // Escape reaches only a popup that has the focus.
    focus: true
    closePolicy: Popup.CloseOnEscape
    Component.onCompleted: open()

    Connections {
        target: sheet.history
        function onDismissRequested() {
            sheet.close();
        }
    }

    background: Rectangle {
        radius: 12
        color: Theme.colors.bgContent
        border.color: Theme.colors.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    contentItem: Column {
        spacing: 16

        Column {
            width: sheet.availableWidth
            spacing: 4
            Text {
                text: "Earlier versions"
                textFormat: Text.PlainText
                font: Theme.typography.displaySmall
                color: Theme.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.history.title
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
            }
        }

        // A column, not a list view: at most 40 rows, and each keeps whether it is open while
        // scrolled out of sight.
        Flickable {
            id: revisions
            objectName: "revisions"
            visible: sheet.history.rows.length > 0
            width: sheet.availableWidth
            height: Math.max(200, Math.min(420, rowColumn.implicitHeight))
            contentHeight: rowColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: TVScrollBar {
                policy: T.ScrollBar.AlwaysOn
            }

            Column {
                id: rowColumn
                width: revisions.width - 12
                spacing: 10
                Repeater {
                    model: sheet.history.rows
                    delegate: PromptRevisionRow {
                        required property var modelData
                        objectName: "revision-" + modelData.revisionId
                        width: rowColumn.width
                        revisionId: modelData.revisionId
                        date: modelData.date
                        restoreName: modelData.restoreName
                        source: modelData.source
                        isCurrent: modelData.isCurrent
                        text: modelData.text
                        offersShowAll: modelData.offersShowAll
                        onRestoreClicked: sheet.history.restore(revisionId)
                    }
                }
            }
        }
        Item {
            objectName: "noRevisions"
            visible: sheet.history.rows.length === 0
            width: sheet.availableWidth
            height: Math.max(120, emptyText.implicitHeight)
            Text {
                id: emptyText
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "No earlier versions yet. Tarvik keeps one each time this instruction changes."
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textMuted
            }
        }

        Item {
            width: sheet.availableWidth
            implicitHeight: done.implicitHeight
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.history.footer
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
            TVButtonSecondary {
                id: done
                objectName: "historyDone"
                anchors.right: parent.right
                text: "Done"
                onClicked: sheet.close()
            }
        }
    }
}
