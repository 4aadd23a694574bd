import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The languages step: chips of common languages and a menu of all of them, the language
// dictation starts in, and the speech model recommended for the choice with its action.
SetupPage {
    id: page

    required property SetupLanguagesStepModel viewModel

    title: "Choose the languages you speak"
    subtitle: "Pick every language you dictate in. Tap the dictation key twice to switch between them. Tarvik never translates what you say."

    Column {
        width: parent.width
        spacing: 12

        GridLayout {
            id: grid
            width: parent.width
            columns: Math.max(1, Math.floor((width + columnSpacing) / (120 + columnSpacing)))
            columnSpacing: 8
            rowSpacing: 8

            Repeater {
                model: page.viewModel.chips
                delegate: Rectangle {
                    id: chip

                    required property var modelData

                    objectName: "languageChip_" + modelData.code
                    Layout.fillWidth: true
                    Layout.minimumWidth: 120
                    implicitHeight: chipRow.implicitHeight + 16
                    radius: 8
                    color: modelData.isOn ? Theme.colors.bgSelected : Theme.colors.bgCard
                    border.width: 1
                    border.color: modelData.isOn ? Theme.colors.borderActive : Theme.colors.borderSubtle
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name
                    Accessible.checkable: true
                    Accessible.checked: modelData.isOn

                    RowLayout {
                        id: chipRow
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 24
                        spacing: 6
                        SymbolIcon {
                            size: 10
                            symbol: chip.modelData.isOn ? "checkmark" : "plus"
                            color: chip.modelData.isOn ? Theme.colors.brandAccent : Theme.colors.textMuted
                        }
                        Text {
                            Layout.fillWidth: true
                            text: chip.modelData.name
                            textFormat: Text.PlainText
                            font: Theme.typography.bodySmall
                            color: chip.modelData.isOn ? Theme.colors.textPrimary : Theme.colors.textSecondary
                            elide: Text.ElideRight
                        }
                    }
                    TapHandler {
                        onTapped: page.viewModel.toggle(chip.modelData.code)
                    }
                }
            }
        }
        RowLayout {
            width: parent.width
            spacing: 12

            TVComboBox {
                objectName: "moreLanguages"
                model: page.viewModel.moreLanguages
                textRole: "name"
                checkedRole: "isOn"
                displayText: "More languages"
                currentIndex: -1
                implicitContentWidthPolicy: T.ComboBox.WidestText
                onActivated: index => {
                    page.viewModel.toggle(page.viewModel.moreLanguages[index].code);
                    currentIndex = -1;
                }
            }
            Text {
                objectName: "startNote"
                Layout.fillWidth: true
                text: page.viewModel.startNote
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
        }
    }
    Item {
        width: 1
        height: 28
    }
    Rectangle {
        objectName: "modelCard"
        width: parent.width
        implicitHeight: cardColumn.implicitHeight + 32
        color: Theme.colors.bgCard
        radius: 12
        border.width: 1
        border.color: Theme.colors.borderSubtle

        ColumnLayout {
            id: cardColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                Item {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 20
                    implicitHeight: 20
                    SymbolIcon {
                        anchors.centerIn: parent
                        size: 16
                        symbol: "waveform"
                        color: Theme.colors.brandAccent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "modelTitle"
                        Layout.fillWidth: true
                        text: page.viewModel.modelTitle
                        textFormat: Text.PlainText
                        font: Theme.typography.labelLarge
                        color: Theme.colors.textPrimary
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "modelExplanation"
                        Layout.fillWidth: true
                        text: page.viewModel.modelExplanation
                        textFormat: Text.PlainText
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
                RowLayout {
                    objectName: "modelInUse"
                    visible: page.viewModel.modelAction === "inUse"
                    spacing: 6
                    SymbolIcon {
                        size: 14
                        symbol: "checkmark.circle.fill"
                        color: Theme.colors.accentSuccess
                    }
                    Text {
                        text: "In use"
                        textFormat: Text.PlainText
                        font: Theme.typography.labelMedium
                        color: Theme.colors.accentSuccess
                    }
                }
                TVButtonPrimary {
                    objectName: "useModelButton"
                    visible: page.viewModel.modelAction === "use"
                    text: "Use this model"
                    onClicked: page.viewModel.useModel()
                }
                TVButtonPrimary {
                    objectName: "downloadModelButton"
                    visible: page.viewModel.modelAction === "download"
                    text: page.viewModel.downloadTitle
                    onClicked: page.viewModel.download()
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: page.viewModel.isDownloading
                spacing: 6
                Rectangle {
                    objectName: "modelProgress"
                    Layout.fillWidth: true
                    implicitHeight: 4
                    radius: 2
                    color: Theme.colors.bgHover
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, page.viewModel.progress))
                        height: parent.height
                        radius: 2
                        color: Theme.colors.brandAccent
                    }
                }
                Text {
                    objectName: "modelProgressText"
                    Layout.fillWidth: true
                    text: page.viewModel.progressText
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
