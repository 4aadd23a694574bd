import QtQuick
import Tarvik

// Words of a note the user may want to copy: plain, wrapped, selectable and never editable.
TextEdit {
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font: Theme.typography.captionSmall
    color: Theme.colors.textSecondary
    selectionColor: Theme.colors.brandAccent
    selectedTextColor: "#FFFFFF"
}
