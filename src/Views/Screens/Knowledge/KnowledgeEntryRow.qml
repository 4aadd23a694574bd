import QtQuick
import QtQuick.Controls
import Tarvik

// One knowledge note in its kind's card: the subject with its confidence and scope badges, the
// text, its other names, where it was seen and how it was used, any trial or disagreement, the
// remove button, and the toggle of the details on where it came from. Keeps no state: its owner
// says whether it is open and hears the toggle and the removal.
Column {
    id: row

    // The row's map from the Notes tab's view model.
    required property var note

    signal toggle()
    signal remove()
    signal openInHistory(string historyID)

    spacing: 6

    Item {
        width: row.width
        implicitHeight: Math.max(noteColumn.implicitHeight, removeButton.implicitHeight)

        Column {
            id: noteColumn
            width: parent.width - removeButton.width - 12
            spacing: 3

            Flow {
                width: parent.width
                spacing: 8

                Text {
                    objectName: "noteSubject"
                    text: row.note.subject
                    textFormat: Text.PlainText
                    font: Theme.typography.labelMedium
                    color: Theme.colors.textPrimary
                }
                LearnedStatusBadge {
                    objectName: "noteConfidence"
                    title: row.note.badgeTitle
                    icon: row.note.badgeIcon
                    tint: Theme.colors[row.note.badgeColor]
                    TVToolTip {
                        visible: confidenceHover.hovered
                        text: row.note.badgeHelp
                    }
                    HoverHandler {
                        id: confidenceHover
                    }
                }
                Rectangle {
                    objectName: "noteScope"
                    visible: row.note.scopeLabel !== ""
                    implicitWidth: scopeText.implicitWidth + 14
                    implicitHeight: scopeText.implicitHeight + 4
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.colors.border
                    TVToolTip {
                        visible: scopeHover.hovered
                        text: row.note.scopeHelp
                    }
                    Text {
                        id: scopeText
                        anchors.centerIn: parent
                        text: row.note.scopeLabel
                        textFormat: Text.PlainText
                        font: Theme.typography.badge
                        color: Theme.colors.textSecondary
                    }
                    HoverHandler {
                        id: scopeHover
                    }
                }
            }
            KnowledgeNoteText {
                objectName: "noteText"
                width: parent.width
                text: row.note.text
                font: Theme.typography.bodySmall
            }
            Text {
                objectName: "noteAliases"
                visible: row.note.aliases !== ""
                width: parent.width
                text: row.note.aliases
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textSecondary
            }
            Text {
                objectName: "noteSummary"
                width: parent.width
                text: row.note.summary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
            Text {
                objectName: "noteStatus"
                visible: row.note.status !== ""
                width: parent.width
                text: row.note.status
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textSecondary
            }
        }
        Item {
            id: removeButton
            objectName: "noteRemove"
            anchors.right: parent.right
            implicitWidth: 24
            implicitHeight: 24
            Accessible.role: Accessible.Button
            Accessible.name: "Remove the note about " + row.note.subject
            Accessible.onPressAction: row.remove()
            TVToolTip {
                visible: removeHover.hovered
                text: "Remove this note"
            }

            SymbolIcon {
                anchors.centerIn: parent
                symbol: "trash"
                size: 12
                color: Theme.colors.textMuted
            }
            HoverHandler {
                id: removeHover
            }
            TapHandler {
                onTapped: row.remove()
            }
        }
    }

    Item {
        objectName: "noteToggle"
        width: toggleLabel.implicitWidth
        height: toggleLabel.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: toggleText.text
        Accessible.description: row.note.expanded ? "Shown" : "Hidden"
        Accessible.onPressAction: row.toggle()

        Row {
            id: toggleLabel
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: row.note.expanded ? "chevron.down" : "chevron.right"
                size: 10
                color: Theme.colors.textMuted
            }
            Text {
                id: toggleText
                anchors.verticalCenter: parent.verticalCenter
                text: row.note.expanded ? "Hide where it came from" : "Where it came from"
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
        }
        TapHandler {
            onTapped: row.toggle()
        }
    }

    Rectangle {
        objectName: "noteDetails"
        visible: row.note.expanded
        width: row.width
        implicitHeight: details.implicitHeight + 20
        radius: 8
        color: Theme.colors.bgHover

        Column {
            id: details
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 10

            Text {
                objectName: "noteOrigin"
                visible: row.note.origin !== ""
                width: parent.width
                text: row.note.origin
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textSecondary
            }
            Column {
                objectName: "noteEvidence"
                width: parent.width
                spacing: 6
                Text {
                    visible: row.note.evidence.length === 0
                    width: parent.width
                    text: "Written before Tarvik kept where notes came from."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                }
                Repeater {
                    model: row.note.evidence
                    Item {
                        id: evidenceLine
                        required property var modelData
                        width: parent.width
                        implicitHeight: Math.max(evidenceText.implicitHeight, historyLink.implicitHeight)

                        SymbolIcon {
                            id: evidenceIcon
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            symbol: evidenceLine.modelData.icon
                            size: 11
                            color: Theme.colors.textMuted
                            Accessible.ignored: true
                        }
                        Text {
                            id: evidenceText
                            objectName: "evidenceText"
                            anchors.left: evidenceIcon.right
                            anchors.leftMargin: 8
                            anchors.right: historyLink.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: evidenceLine.modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.typography.captionSmall
                            color: Theme.colors.textSecondary
                        }
                        Item {
                            id: historyLink
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: evidenceLine.modelData.historyID === "" ? 0
                                           : evidenceLine.modelData.inHistory ? openButton.implicitWidth : goneText.implicitWidth
                            implicitHeight: openButton.visible ? openButton.implicitHeight : goneText.implicitHeight
                            width: implicitWidth

                            TVButtonGhost {
                                id: openButton
                                objectName: "openInHistory"
                                visible: evidenceLine.modelData.historyID !== "" && evidenceLine.modelData.inHistory
                                text: "Open in History"
                                onClicked: row.openInHistory(evidenceLine.modelData.historyID)
                            }
                            Text {
                                id: goneText
                                objectName: "noLongerInHistory"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: evidenceLine.modelData.historyID !== "" && !evidenceLine.modelData.inHistory
                                text: "No longer in History"
                                textFormat: Text.PlainText
                                font: Theme.typography.captionSmall
                                color: Theme.colors.textMuted
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "noteChecks"
                visible: row.note.checks !== ""
                width: parent.width
                text: row.note.checks
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textSecondary
            }
            Column {
                objectName: "noteTensions"
                visible: row.note.tensions.length > 0
                width: parent.width
                spacing: 6
                Text {
                    text: "Waiting to see whether these hold"
                    textFormat: Text.PlainText
                    font: Theme.typography.captionBold
                    color: Theme.colors.textSecondary
                }
                Repeater {
                    model: row.note.tensions
                    Column {
                        required property var modelData
                        width: parent.width
                        spacing: 2
                        KnowledgeNoteText {
                            width: parent.width
                            text: parent.modelData.says
                        }
                        Text {
                            width: parent.width
                            text: parent.modelData.line
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.typography.captionSmall
                            color: Theme.colors.textMuted
                        }
                    }
                }
            }
            Column {
                objectName: "noteEarlier"
                visible: row.note.earlier.length > 0
                width: parent.width
                spacing: 6
                Text {
                    text: "Earlier versions"
                    textFormat: Text.PlainText
                    font: Theme.typography.captionBold
                    color: Theme.colors.textSecondary
                }
                Repeater {
                    model: row.note.earlier
                    Column {
                        required property var modelData
                        width: parent.width
                        spacing: 2
                        KnowledgeNoteText {
                            width: parent.width
                            text: parent.modelData.wording
                        }
                        Text {
                            width: parent.width
                            text: parent.modelData.line
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.typography.captionSmall
                            color: Theme.colors.textMuted
                        }
                    }
                }
            }
        }
    }
}
