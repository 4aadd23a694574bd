import QtQuick
import Tarvik

// One recent dictation: up to three lines of its text, how long ago, its words and length, and a
// Copy button that confirms each copy for a moment. The row itself takes no click.
Item {
    id: row

    required property string text
    required property string age
    required property string words
    required property string duration
    required property bool copied

    signal copyRequested()

    readonly property bool isHovered: hover.hovered

    implicitHeight: content.implicitHeight + 32

    HoverHandler {
        id: hover
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.isHovered ? Qt.alpha(Theme.colors.bgHover, 0.7) : Theme.colors.bgCard
        border.width: 1
        border.color: Qt.alpha(Theme.colors.border, 0.5)
        Behavior on color {
            ColorAnimation {
                duration: 150
                easing.type: Easing.OutQuad
            }
        }
    }

    Row {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16

        Item {
            width: 32
            height: 32
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "waveform.circle.fill"
                size: 24
                color: Theme.colors.textMuted
            }
        }
        Column {
            width: parent.width - 32 - 16
            spacing: 8

            Text {
                objectName: "dictationText"
                width: parent.width
                text: row.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: textMetrics.height + 4
                font: Theme.typography.bodyMedium
                color: Theme.colors.textPrimary

                FontMetrics {
                    id: textMetrics
                    font: Theme.typography.bodyMedium
                }
            }
            Item {
                width: parent.width
                implicitHeight: Math.max(facts.implicitHeight, copyButton.implicitHeight)

                Row {
                    id: facts
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    RecentDictationFact {
                        objectName: "age"
                        symbol: "clock"
                        text: row.age
                    }
                    RecentDictationFact {
                        objectName: "words"
                        symbol: "text.word.spacing"
                        text: row.words
                    }
                    RecentDictationFact {
                        objectName: "duration"
                        symbol: "timer"
                        text: row.duration
                    }
                }
                Rectangle {
                    id: copyButton
                    objectName: "copyButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: copyLabel.implicitWidth + 20
                    implicitHeight: copyLabel.implicitHeight + 10
                    radius: 6
                    color: Theme.colors.bgHover
                    opacity: row.isHovered ? 1 : 0.5
                    Behavior on opacity {
                        NumberAnimation {
                            duration: 150
                            easing.type: Easing.OutQuad
                        }
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: copyText.text
                    Accessible.onPressAction: row.copyRequested()

                    Row {
                        id: copyLabel
                        anchors.centerIn: parent
                        spacing: 4
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: row.copied ? "checkmark" : "doc.on.doc"
                            size: 11
                            color: copyText.color
                        }
                        Text {
                            id: copyText
                            objectName: "copyLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.copied ? "Copied" : "Copy"
                            textFormat: Text.PlainText
                            font: Theme.typography.captionSmall
                            color: row.copied ? Theme.colors.accentSuccess : Theme.colors.textSecondary
                        }
                    }
                    TapHandler {
                        onTapped: row.copyRequested()
                    }
                }
            }
        }
    }
}
