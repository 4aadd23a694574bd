import QtQuick
import QtQuick.Layouts
import Tarvik

// The summary step: what the guide has set up, one row per part, each with a way back to the
// step that changes it. It changes no setting.
SetupPage {
    id: page

    required property SetupSummaryStepModel viewModel

    title: page.viewModel.title
    subtitle: "To change any of this, open the guide again from Settings, General."

    Rectangle {
        objectName: "summaryCard"
        width: parent.width
        implicitHeight: rows.implicitHeight
        color: Theme.colors.bgCard
        radius: 12
        border.width: 1
        border.color: Theme.colors.borderSubtle

        Column {
            id: rows
            width: parent.width

            Repeater {
                model: page.viewModel.rows
                Column {
                    id: summaryRow
                    required property var modelData
                    required property int index
                    objectName: "summaryRow" + index
                    width: rows.width

                    Rectangle {
                        visible: summaryRow.index > 0
                        width: parent.width
                        height: 1
                        color: Theme.colors.borderSubtle
                    }
                    RowLayout {
                        x: 16
                        width: parent.width - 32
                        spacing: 0
                        Item {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            implicitHeight: line.implicitHeight + 24
                            RowLayout {
                                id: line
                                y: 12
                                width: parent.width
                                spacing: 0
                                Text {
                                    Layout.preferredWidth: 150
                                    Layout.alignment: Qt.AlignTop
                                    text: summaryRow.modelData.label
                                    textFormat: Text.PlainText
                                    font: Theme.typography.labelMedium
                                    color: Theme.colors.textSecondary
                                    wrapMode: Text.Wrap
                                }
                                Text {
                                    objectName: "summaryValue"
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignTop
                                    text: summaryRow.modelData.value
                                    textFormat: Text.PlainText
                                    font: Theme.typography.bodyMedium
                                    color: Theme.colors.textPrimary
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                        TVButtonGhost {
                            objectName: "summaryChange"
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 6
                            Layout.leftMargin: 12
                            visible: summaryRow.modelData.canChange
                            text: "Change"
                            Accessible.name: "Change " + summaryRow.modelData.label
                            onClicked: page.viewModel.change(summaryRow.modelData.step)
                        }
                    }
                }
            }
        }
    }
}
