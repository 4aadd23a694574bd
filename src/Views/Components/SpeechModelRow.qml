import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The card of one speech model in a list: name, languages, details, size, speed and accuracy,
// memory and load-error notes, its status and its action, and the download under way. What it
// shows and does comes from the row model, which the list keeps while the card is scrolled away.
Item {
    id: card

    required property SpeechModelRowModel row

    readonly property bool isHovered: hover.hovered

    implicitWidth: 640
    implicitHeight: content.implicitHeight

    Accessible.role: Accessible.Grouping
    Accessible.name: row.name

    // The bars grow from empty the first time a card of this row comes on screen.
    Component.onCompleted: {
        if (!row.appeared) {
            appearing.start()
        }
    }
    Timer {
        id: appearing
        interval: 50
        onTriggered: card.row.markAppeared()
    }

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        radius: 18
        color: card.row.isActive ? Theme.colors.bgHover : Theme.colors.bgCard
        border.width: card.row.isActive ? 1.5 : 1
        border.color: card.row.isActive ? Qt.alpha(Theme.colors.brandAccent, 0.4)
                                        : Qt.alpha(Theme.colors.border, card.isHovered ? 1 : 0.5)
        Behavior on color {
            ColorAnimation { duration: 160; easing.type: Easing.OutQuad }
        }
        Behavior on border.color {
            ColorAnimation { duration: 160; easing.type: Easing.OutQuad }
        }
    }
    HoverHandler {
        id: hover
    }

    component StatusBadge: Item {
        id: badge
        required property string text
        required property string icon
        required property color tint
        implicitWidth: badgeContent.implicitWidth + 16
        implicitHeight: badgeContent.implicitHeight + 6
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: badge.tint
            opacity: 0.14
        }
        Row {
            id: badgeContent
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: badge.icon
                size: 9
                color: badge.tint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: badge.text
                textFormat: Text.PlainText
                font: Theme.typography.uiBold(10)
                color: badge.tint
            }
        }
    }

    component Note: RowLayout {
        id: note
        required property string icon
        required property string text
        required property color tint
        spacing: 5
        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            symbol: note.icon
            size: 10
            color: note.tint
        }
        Text {
            objectName: "noteText"
            Layout.fillWidth: true
            text: note.text
            textFormat: Text.PlainText
            font: Theme.typography.ui(11)
            color: note.tint
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    ColumnLayout {
        id: content
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 18

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 11

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 9
                    Text {
                        objectName: "rowName"
                        text: card.row.name
                        textFormat: Text.PlainText
                        font: Theme.typography.modelName
                        color: Theme.colors.textPrimary
                        elide: Text.ElideRight
                    }
                    LanguageBadge {
                        isEnglishOnly: card.row.isEnglishOnly
                    }
                    StatusBadge {
                        objectName: "statusBadge"
                        visible: card.row.statusBadge !== ""
                        text: card.row.statusBadge
                        icon: card.row.isActive ? "checkmark" : "arrow.down.circle.fill"
                        tint: card.row.isActive ? Theme.colors.brandAccent : Theme.colors.textMuted
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
                Text {
                    objectName: "rowDetails"
                    Layout.fillWidth: true
                    text: card.row.details
                    textFormat: Text.PlainText
                    font: Theme.typography.ui(13)
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                }
                Item {
                    objectName: "sizeChip"
                    implicitWidth: chipContent.implicitWidth + 18
                    implicitHeight: chipContent.implicitHeight + 8
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: Theme.colors.textPrimary
                        opacity: 0.05
                    }
                    Row {
                        id: chipContent
                        anchors.centerIn: parent
                        spacing: 5
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "internaldrive"
                            size: 10
                            color: Theme.colors.textSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.row.size
                            textFormat: Text.PlainText
                            font: Theme.typography.uiMedium(12)
                            color: Theme.colors.textSecondary
                        }
                    }
                }
                MetricBars {
                    objectName: "rowMetrics"
                    speed: card.row.speed
                    speedTier: card.row.speedTier
                    accuracy: card.row.accuracy
                    accuracyTier: card.row.accuracyTier
                    appeared: card.row.appeared
                }
                Note {
                    objectName: "ramWarning"
                    Layout.fillWidth: true
                    visible: card.row.ramWarning !== ""
                    icon: "exclamationmark.triangle.fill"
                    text: card.row.ramWarning
                    tint: Theme.colors.accentWarning
                }
                Note {
                    objectName: "loadError"
                    Layout.fillWidth: true
                    visible: card.row.loadError !== ""
                    icon: "xmark.circle.fill"
                    text: card.row.loadError
                    tint: Theme.colors.accentError
                }
            }

            Item {
                Layout.preferredWidth: 8
            }
            RowLayout {
                objectName: "actionColumn"
                Layout.alignment: Qt.AlignVCenter
                spacing: 8

                ActionButton {
                    objectName: "useButton"
                    visible: card.row.action === "use"
                    title: "Use"
                    icon: "arrow.right"
                    helpText: "Set as default model"
                    onClicked: card.row.use()
                }
                ActionButton {
                    objectName: "cancelButton"
                    visible: card.row.action === "cancel"
                    title: "Cancel"
                    icon: "xmark"
                    onClicked: card.row.cancel()
                }
                ActionButton {
                    objectName: "downloadButton"
                    visible: card.row.action === "download"
                    title: "Download"
                    icon: "arrow.down"
                    style: ActionButton.Primary
                    onClicked: card.row.download()
                }
                ColumnLayout {
                    objectName: "loadingIndicator"
                    visible: card.row.action === "loading"
                    spacing: 4
                    TVToolTip {
                        visible: loadingHover.hovered
                        text: "First load may take 10-30 seconds"
                    }

                    HoverHandler {
                        id: loadingHover
                    }
                    Item {
                        Layout.alignment: Qt.AlignRight
                        implicitWidth: stageLine.implicitWidth + 12 + 15
                        implicitHeight: stageLine.implicitHeight + 16
                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: Theme.colors.textPrimary
                            opacity: 0.08
                        }
                        Row {
                            id: stageLine
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 9
                            Spinner {
                                objectName: "loadingSpinner"
                                anchors.verticalCenter: parent.verticalCenter
                                size: 13
                                lineWidth: 2
                                tint: Theme.colors.textSecondary
                                running: card.row.isLoadingModel
                            }
                            Text {
                                objectName: "loadingStage"
                                anchors.verticalCenter: parent.verticalCenter
                                text: card.row.stageText
                                textFormat: Text.PlainText
                                font: Theme.typography.uiMedium(12)
                                color: Theme.colors.textSecondary
                            }
                        }
                    }
                    Text {
                        objectName: "loadingElapsed"
                        Layout.alignment: Qt.AlignRight
                        visible: text !== ""
                        text: card.row.elapsedText
                        textFormat: Text.PlainText
                        font: Theme.typography.ui(10)
                        color: card.row.isTakingLong ? Theme.colors.accentWarning : Theme.colors.textMuted
                    }
                }
                ModelRemoveButton {
                    objectName: "removeButton"
                    visible: card.row.showsRemoveButton
                    modelName: card.row.name
                    showsBackground: card.isHovered
                    onClicked: card.row.remove()
                }
            }
        }

        ColumnLayout {
            objectName: "downloadSection"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            visible: card.row.isDownloading
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: "Downloading…"
                    textFormat: Text.PlainText
                    font: Theme.typography.uiMedium(12)
                    color: Theme.colors.textSecondary
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "downloadPercent"
                    text: card.row.percentText
                    textFormat: Text.PlainText
                    font: Theme.typography.uiBold(11)
                    color: Theme.colors.brandAccent
                }
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: 6
                Rectangle {
                    anchors.fill: parent
                    radius: 3
                    color: Theme.colors.textPrimary
                    opacity: 0.08
                }
                Rectangle {
                    objectName: "downloadFill"
                    height: parent.height
                    radius: 3
                    width: Math.max(parent.width * card.row.progress, 6)
                    color: Theme.colors.brandAccent
                }
            }
        }
    }
}
