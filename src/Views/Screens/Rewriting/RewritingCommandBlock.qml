import QtQuick
import QtQuick.Layouts
import Tarvik

// An agent tool's command: its executable's full path, found, chosen or typed, and for a custom
// command the arguments it is run with.
ColumnLayout {
    id: block

    required property RewritingConnectionSection section

    spacing: 6

    Text {
        text: "Command"
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        TVTextField {
            objectName: "commandField"
            Layout.fillWidth: true
            font: Theme.typography.mono
            placeholderText: block.section.commandPlaceholder
            text: block.section.command
            Accessible.name: block.section.commandAccessibleName
            onTextEdited: block.section.command = text
        }
        TVButtonSecondary {
            objectName: "findButton"
            visible: block.section.canFindTool
            symbol: "magnifyingglass"
            text: block.section.findTitle
            enabled: block.section.canFind
            opacity: enabled ? 1 : 0.5
            onClicked: block.section.findTool()
        }
        TVButtonSecondary {
            objectName: "chooseButton"
            text: "Choose…"
            onClicked: block.section.chooseTool()
        }
    }
    Text {
        Layout.fillWidth: true
        text: block.section.endpointHelp
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }

    Text {
        visible: block.section.isCustomCommand
        Layout.topMargin: 6
        text: "Arguments"
        font: Theme.typography.bodyMedium
        color: Theme.colors.textPrimary
    }
    TVTextField {
        objectName: "argumentsField"
        visible: block.section.isCustomCommand
        Layout.fillWidth: true
        font: Theme.typography.mono
        placeholderText: "For example: run --quiet"
        text: block.section.arguments
        Accessible.name: "Arguments"
        onTextEdited: block.section.arguments = text
    }
    Text {
        visible: block.section.isCustomCommand
        Layout.fillWidth: true
        text: "Separate arguments with spaces, and use quotes to keep words together. The command gets the text on standard input and returns the result on standard output."
        wrapMode: Text.Wrap
        font: Theme.typography.captionSmall
        color: Theme.colors.textMuted
    }
}
