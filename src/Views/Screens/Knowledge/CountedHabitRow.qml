import QtQuick
import QtQuick.Controls
import Tarvik

// One place of the counted habits: where, the habits settled there, how many messages were
// counted and when the last was, and, on every row but all writing's, a button that forgets them.
// A row after another has a divider above it, `dividerGap` above and below the line.
Item {
    id: habitRow

    // A row map of CountedHabitsSectionModel.
    required property var row
    property real dividerGap

    signal forget()

    implicitHeight: texts.y + Math.max(texts.implicitHeight, forgetButton.visible ? forgetButton.implicitHeight : 0)

    Rectangle {
        visible: habitRow.dividerGap > 0
        y: habitRow.dividerGap
        width: habitRow.width
        height: 1
        color: Theme.colors.border
    }
    Column {
        id: texts
        y: habitRow.dividerGap > 0 ? 2 * habitRow.dividerGap + 1 : 0
        width: habitRow.width - (forgetButton.visible ? forgetButton.width + 12 : 0)
        spacing: 3
        Text {
            objectName: "habitTitle"
            width: parent.width
            text: habitRow.row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.typography.labelMedium
            color: Theme.colors.textPrimary
        }
        Text {
            objectName: "habitSentence"
            width: parent.width
            text: habitRow.row.habits
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.bodySmall
            color: Theme.colors.textSecondary
        }
        Text {
            width: parent.width
            text: habitRow.row.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }
    TVButtonGhost {
        id: forgetButton
        objectName: "forgetHabits"
        anchors.right: parent.right
        y: texts.y
        visible: habitRow.row.offersForget
        symbol: "trash"
        Accessible.name: habitRow.row.forgetLabel
        TVToolTip {
            visible: forgetHover.hovered
            text: habitRow.row.forgetHelp
        }
        onClicked: habitRow.forget()
        HoverHandler {
            id: forgetHover
        }
    }
}
