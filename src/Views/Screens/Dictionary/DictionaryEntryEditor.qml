import QtQuick
import QtQuick.Controls
import Tarvik

// The rule editor, a sheet over the page for one opening: what to listen for, what to write
// instead, and whether only whole words match. Only a click on Save saves; Return in a field does
// not, and Escape or Cancel close without saving.
Popup {
    id: sheet

    required property DictionaryEntryEditorModel editor

    signal cancelled()

    objectName: "dictionaryEntryEditor"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    padding: 28
    modal: true
    // Escape reaches only a popup that has the focus.
    focus: true
    closePolicy: Popup.CloseOnEscape
    Component.onCompleted: open()
    onClosed: sheet.cancelled()

    background: Rectangle {
        radius: 12
        color: Theme.colors.bgContent
        border.color: Theme.colors.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    component FieldLabels: Column {
        property alias title: titleText.text
        property alias subtitle: subtitleText.text
        width: parent.width
        spacing: 2
        Text {
            id: titleText
            textFormat: Text.PlainText
            font: Theme.typography.labelLarge
            color: Theme.colors.textPrimary
        }
        Text {
            id: subtitleText
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }
    component InputBox: Rectangle {
        radius: 10
        color: Theme.colors.bgHover
        border.width: 1
        border.color: Qt.alpha(Theme.colors.border, 0.6)
    }
    component SheetButton: TVButton {
        font: Theme.typography.labelMedium
        radius: 8
        verticalPadding: 8
    }

    FontMetrics {
        id: fieldMetrics
        font: Theme.typography.bodyMedium
    }

    contentItem: Column {
        spacing: 0

        Text {
            objectName: "editorTitle"
            bottomPadding: 20
            text: sheet.editor.title
            textFormat: Text.PlainText
            font: Theme.typography.displaySmall
            color: Theme.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Column {
            width: sheet.availableWidth
            spacing: 18

            Column {
                width: parent.width
                spacing: 8
                FieldLabels {
                    title: "When I say"
                    subtitle: "The word or phrase to listen for"
                }
                TVTextField {
                    objectName: "editorTrigger"
                    width: parent.width
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 10
                    bottomPadding: 10
                    placeholderText: "my email"
                    text: sheet.editor.trigger
                    focus: true
                    onTextEdited: sheet.editor.trigger = text
                    Accessible.name: "When I say"
                    background: InputBox {}
                }
            }
            Column {
                width: parent.width
                spacing: 8
                FieldLabels {
                    title: "Replace with"
                    subtitle: "Any text to insert. Leave empty to remove the phrase."
                }
                // One line when empty, growing with its text up to four lines, then scrolling to
                // keep the cursor in sight.
                InputBox {
                    width: parent.width
                    height: Math.min(replacement.implicitHeight, 4 * fieldMetrics.lineSpacing + 20)
                    Flickable {
                        id: replacementScroll
                        anchors.fill: parent
                        contentHeight: replacement.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        TVTextArea {
                            id: replacement
                            objectName: "editorReplacement"
                            width: replacementScroll.width
                            leftPadding: 12
                            rightPadding: 12
                            topPadding: 10
                            bottomPadding: 10
                            placeholderText: "name@example.com"
                            text: sheet.editor.replacement
                            onTextChanged: sheet.editor.replacement = text
                            Accessible.name: "Replace with"
                            background: null
                            onCursorRectangleChanged: {
                                const top = cursorRectangle.y - topPadding;
                                const bottom = cursorRectangle.y + cursorRectangle.height + bottomPadding;
                                if (top < replacementScroll.contentY)
                                    replacementScroll.contentY = top;
                                else if (bottom > replacementScroll.contentY + replacementScroll.height)
                                    replacementScroll.contentY = bottom - replacementScroll.height;
                            }
                        }
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.colors.border
            }
            Item {
                width: parent.width
                implicitHeight: Math.max(wholeWordLabels.implicitHeight, wholeWord.implicitHeight)
                Column {
                    id: wholeWordLabels
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - wholeWord.width - 12
                    spacing: 2
                    Text {
                        text: "Match whole words only"
                        textFormat: Text.PlainText
                        font: Theme.typography.bodyMedium
                        color: Theme.colors.textPrimary
                    }
                    Text {
                        text: "Not replaced inside longer words."
                        textFormat: Text.PlainText
                        font: Theme.typography.captionSmall
                        color: Theme.colors.textMuted
                    }
                }
                TVSwitch {
                    id: wholeWord
                    objectName: "editorWholeWord"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checked: sheet.editor.matchWholeWord
                    onToggled: sheet.editor.matchWholeWord = checked
                    Accessible.name: "Match whole words only"
                }
            }
        }
        Item {
            width: sheet.availableWidth
            height: 24
        }
        Row {
            anchors.right: parent.right
            spacing: 12
            SheetButton {
                objectName: "editorCancel"
                text: "Cancel"
                foreground: Theme.colors.textSecondary
                background: Theme.colors.bgHover
                horizontalPadding: 16
                onClicked: sheet.close()
            }
            SheetButton {
                objectName: "editorSave"
                text: "Save"
                enabled: sheet.editor.isValid
                foreground: Theme.colors.bgApp
                background: enabled ? Theme.colors.accentPrimary : Theme.colors.textDisabled
                horizontalPadding: 18
                onClicked: sheet.editor.save()
            }
        }
    }
}
