import QtQuick
import QtQuick.Layouts
import Tarvik

// The habits counted from what the user sends: all writing and each kind of field, then the
// people written to (six until the user asks for all), each with a way to forget it, and a way to
// forget them all after a question.
SettingsSection {
    id: section

    required property CountedHabitsSectionModel habits

    SettingsSectionHeader {
        icon: "chart.bar.doc.horizontal"
        title: "Habits counted from what you send"
        subtitle: "Counted without a model, from your own words only"
    }

    Column {
        id: rows
        Layout.fillWidth: true

        Repeater {
            model: section.habits.generalRows
            CountedHabitRow {
                required property var modelData
                required property int index
                width: rows.width
                row: modelData
                dividerGap: index > 0 ? 10 : 0
                onForget: section.habits.forget(modelData.contextId)
            }
        }

        Column {
            objectName: "countedPeople"
            width: rows.width
            visible: section.habits.peopleRows.length > 0
            HabitDivider {
                gap: 10
            }
            Text {
                bottomPadding: 8
                text: "With people"
                textFormat: Text.PlainText
                font: Theme.typography.captionBold
                color: Theme.colors.textSecondary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: section.habits.peopleRows
                CountedHabitRow {
                    required property var modelData
                    required property int index
                    width: rows.width
                    row: modelData
                    dividerGap: index > 0 ? 8 : 0
                    onForget: section.habits.forget(modelData.contextId)
                }
            }
            Item {
                visible: section.habits.offersShowAll
                width: showAll.implicitWidth
                height: showAll.implicitHeight + 8
                TVButtonGhost {
                    id: showAll
                    objectName: "showAllPeople"
                    y: 8
                    text: section.habits.showAllTitle
                    onClicked: section.habits.showsEveryone = !section.habits.showsEveryone
                }
            }
        }

        Column {
            width: rows.width
            topPadding: 4
            spacing: 8
            Text {
                width: parent.width
                text: "A habit with one person or in one kind of field is used once it rests on three messages and differs from the rest of your writing. Only counts and short phrases are kept, never what you wrote. People you have not written to for six months are forgotten."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
            }
            TVButtonGhost {
                objectName: "forgetAllHabits"
                text: "Forget all habits…"
                onClicked: section.habits.confirmsForgetAll = true
            }
        }
    }

    ConfirmationAlert {
        objectName: "forgetHabitsConfirmation"
        shown: section.habits.confirmsForgetAll
        title: "Forget every counted habit?"
        message: "Tarvik starts counting again from the next message you send. Notes, style guides, and words stay as they are."
        actionText: "Forget all habits"
        onConfirmed: section.habits.forgetAll()
        onCancelled: section.habits.confirmsForgetAll = false
    }

    // A line between rows, with `gap` above and below it.
    component HabitDivider: Item {
        property real gap
        width: parent ? parent.width : 0
        height: 2 * gap + 1
        Rectangle {
            y: parent.gap
            width: parent.width
            height: 1
            color: Theme.colors.border
        }
    }
}
