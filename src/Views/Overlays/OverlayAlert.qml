import QtQuick

// What an overlay says to a screen reader: an alert that becomes showing with its text. It draws
// nothing.
Item {
    property string text

    width: 1
    height: 1
    visible: false
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
