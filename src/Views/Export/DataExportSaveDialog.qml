import QtQuick
import QtQuick.Dialogs

// Where to save an export: JSON only, with the proposed name filled in.
FileDialog {
    fileMode: FileDialog.SaveFile
    nameFilters: ["JSON (*.json)"]
    defaultSuffix: "json"
}
