import QtQuick
import QtQuick.Controls
import Tarvik

// The page's greeting, the dictate button with the dictation key beside it, and how dictation is
// set up: language, speech model and writing suggestions (which open the Writing page).
Rectangle {
    id: header

    required property string languageLabel
    required property string speechModel
    required property string holdHint
    required property string suggestions

    signal dictate()
    signal openWriting()

    implicitHeight: content.implicitHeight + 60
    radius: 16
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Theme.colors.border

    Column {
        id: content
        x: 30
        y: 30
        width: parent.width - 60
        spacing: 24

        Column {
            width: parent.width
            spacing: 8
            Text {
                width: parent.width
                text: "Write as yourself."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.displayLarge
                color: Theme.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: "Tarvik learns how you write from what you dictate and type, and helps you write that way in every app."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.bodyMedium
                color: Theme.colors.textSecondary
            }
        }

        Item {
            width: parent.width
            implicitHeight: Math.max(dictateButton.height, readouts.implicitHeight)

            Rectangle {
                id: dictateButton
                objectName: "dictateButton"
                anchors.verticalCenter: parent.verticalCenter
                width: dictateLabel.implicitWidth + 44
                height: dictateLabel.implicitHeight + 30
                radius: 10
                color: Theme.colors.accentPrimary
                opacity: dictateTap.pressed ? 0.85 : 1
                Accessible.role: Accessible.Button
                Accessible.name: "Start dictating"
                Accessible.onPressAction: header.dictate()

                Row {
                    id: dictateLabel
                    anchors.centerIn: parent
                    spacing: 12
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "mic.fill"
                        size: 18
                        color: Theme.colors.bgApp
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Start dictating"
                        textFormat: Text.PlainText
                        font: Theme.typography.labelMedium
                        color: Theme.colors.bgApp
                    }
                }
                TapHandler {
                    id: dictateTap
                    onTapped: header.dictate()
                }
            }
            Text {
                objectName: "holdHint"
                anchors.left: dictateButton.right
                anchors.leftMargin: 18
                anchors.right: readouts.left
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: header.holdHint
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textMuted
            }
            Row {
                id: readouts
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 18

                HomeReadout {
                    objectName: "languageReadout"
                    width: Math.min(implicitWidth, 160)
                    label: "Dictation language"
                    value: header.languageLabel
                }
                HomeReadout {
                    objectName: "modelReadout"
                    width: Math.min(implicitWidth, 200)
                    label: "Speech model"
                    value: header.speechModel
                }
                HomeReadout {
                    objectName: "suggestionsReadout"
                    label: "Suggestions"
                    value: header.suggestions
                    Accessible.role: Accessible.Button
                    Accessible.description: "Open Writing"
                    Accessible.onPressAction: header.openWriting()
                    TVToolTip {
                        visible: suggestionsHover.hovered
                        text: "Open Writing"
                    }

                    HoverHandler {
                        id: suggestionsHover
                    }
                    TapHandler {
                        onTapped: header.openWriting()
                    }
                }
            }
        }
    }
}
