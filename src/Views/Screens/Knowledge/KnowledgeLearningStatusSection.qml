import QtQuick
import QtQuick.Layouts
import Tarvik

// "How notes are doing": the lines on learning runs and on checks of the notes, as given. It shows
// state only.
SettingsSection {
    id: section

    // Maps of "text" and "busy".
    property var learningLines: []
    property var checkingLines: []

    SettingsSectionHeader {
        icon: "checkmark.seal"
        title: "How notes are doing"
        subtitle: "When notes were last learned and last checked"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        Text {
            text: "Learning"
            textFormat: Text.PlainText
            font: Theme.typography.labelMedium
            color: Theme.colors.textPrimary
        }
        Repeater {
            model: section.learningLines
            KnowledgeStatusLine {
                required property var modelData
                objectName: "learningLine"
                text: modelData.text
                busy: modelData.busy
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            implicitHeight: 1
            color: Theme.colors.border
        }
        Text {
            text: "Checking"
            textFormat: Text.PlainText
            font: Theme.typography.labelMedium
            color: Theme.colors.textPrimary
        }
        Repeater {
            model: section.checkingLines
            KnowledgeStatusLine {
                required property var modelData
                objectName: "checkingLine"
                text: modelData.text
                busy: modelData.busy
            }
        }
    }
}
