import QtQuick
import QtQuick.Dialogs

// The open panel for an agent tool's executable; the chooser hears of a confirmed file only.
FileDialog {
    required property QtObject chooser

    fileMode: FileDialog.OpenFile
    acceptLabel: "Choose"
    onAccepted: chooser.accept(selectedFile)
    onRejected: chooser.reject()
}
