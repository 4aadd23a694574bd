import QtQuick
import QtQuick.Layouts
import Tarvik

// What each press of the dictation key does: per section, a line of key cap and gesture with
// its sentence. `sections` as SetupKeyReference::sections makes them.
Column {
    id: reference

    property var sections: []

    spacing: 20

    Repeater {
        model: reference.sections
        delegate: Column {
            id: block

            required property var modelData

            width: reference.width
            spacing: 10

            Text {
                width: parent.width
                text: block.modelData.title
                textFormat: Text.PlainText
                font: Theme.typography.labelLarge
                color: Theme.colors.textPrimary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: block.modelData.lines
                delegate: RowLayout {
                    id: line

                    required property var modelData

                    objectName: "keyReferenceLine"
                    width: block.width
                    spacing: 16
                    Accessible.role: Accessible.StaticText
                    Accessible.name: [modelData.key, modelData.gesture, modelData.detail].filter(part => part !== "").join(", ")

                    Row {
                        Layout.preferredWidth: 190
                        Layout.alignment: Qt.AlignTop
                        spacing: 8

                        Rectangle {
                            objectName: "keyCap"
                            visible: line.modelData.key !== ""
                            width: keyText.implicitWidth + 16
                            height: keyText.implicitHeight + 6
                            radius: 5
                            color: Theme.colors.bgHover
                            border.width: 1
                            border.color: Theme.colors.borderSubtle
                            Text {
                                id: keyText
                                anchors.centerIn: parent
                                text: line.modelData.key
                                textFormat: Text.PlainText
                                font: Theme.typography.labelMedium
                                color: Theme.colors.textPrimary
                            }
                        }
                        Text {
                            objectName: "keyGesture"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: line.modelData.gesture !== ""
                            text: line.modelData.gesture
                            textFormat: Text.PlainText
                            font: Theme.typography.labelMedium
                            color: line.modelData.key !== "" ? Theme.colors.textSecondary : Theme.colors.textPrimary
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 3
                        text: line.modelData.detail
                        textFormat: Text.PlainText
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
