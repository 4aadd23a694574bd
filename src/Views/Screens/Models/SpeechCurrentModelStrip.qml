import QtQuick
import QtQuick.Layouts
import Tarvik

// The model dictation uses: its name, whether it is in memory with the button that loads or
// frees it, a hint when the recommendation would suit better, and below a divider the downloaded
// models nothing uses with the button that removes them.
Rectangle {
    id: strip

    required property SpeechModelsTabModel viewModel

    implicitHeight: content.implicitHeight + 28
    radius: 16
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Qt.alpha(Theme.colors.border, 0.6)

    ColumnLayout {
        id: content
        x: 18
        y: 14
        width: strip.width - 36
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 13

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 42
                implicitHeight: 42
                radius: 21
                color: Theme.colors.brandAccentSoft
                SymbolIcon {
                    objectName: "currentModelSymbol"
                    anchors.centerIn: parent
                    symbol: strip.viewModel.currentModelSymbol
                    size: 16
                    color: Theme.colors.brandAccent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 120
                spacing: 2
                Text {
                    text: "Current model"
                    textFormat: Text.PlainText
                    font: Theme.typography.uiBold(11)
                    color: Theme.colors.textMuted
                }
                Text {
                    objectName: "currentModelName"
                    Layout.fillWidth: true
                    text: strip.viewModel.currentModelName
                    textFormat: Text.PlainText
                    font: Theme.typography.uiBold(16)
                    color: strip.viewModel.hasSelection ? Theme.colors.textPrimary : Theme.colors.textMuted
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "memoryStatus"
                    Layout.fillWidth: true
                    Layout.topMargin: 2
                    visible: text !== ""
                    text: strip.viewModel.memoryStatus
                    textFormat: Text.PlainText
                    font: Theme.typography.ui(12)
                    color: strip.viewModel.hasLoadError ? Theme.colors.accentError : Theme.colors.textMuted
                    wrapMode: Text.Wrap
                }
            }
            Text {
                objectName: "betterPickHint"
                Layout.leftMargin: 8
                visible: strip.viewModel.showsBetterPickHint
                text: "A better-matched pick is recommended below"
                textFormat: Text.PlainText
                font: Theme.typography.uiMedium(12)
                color: Theme.colors.textMuted
            }
            Spinner {
                objectName: "memorySpinner"
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                visible: strip.viewModel.memoryAction === "busy"
                running: visible
                size: 13
                lineWidth: 2
                tint: Theme.colors.textSecondary
            }
            ActionButton {
                objectName: "unloadButton"
                visible: strip.viewModel.memoryAction === "unload"
                enabled: strip.viewModel.canUnload
                opacity: enabled ? 1 : 0.5
                title: "Unload"
                helpText: "Free the memory this model uses until you next dictate"
                onClicked: strip.viewModel.unload()
            }
            ActionButton {
                objectName: "loadButton"
                visible: strip.viewModel.memoryAction === "load"
                title: "Load now"
                onClicked: strip.viewModel.loadNow()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            visible: strip.viewModel.unusedText !== ""
            color: Theme.colors.borderSubtle
        }
        RowLayout {
            objectName: "unusedModelsRow"
            Layout.fillWidth: true
            visible: strip.viewModel.unusedText !== ""
            spacing: 12

            Item {
                implicitWidth: 42
                implicitHeight: 16
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "internaldrive"
                    size: 13
                    color: Theme.colors.textMuted
                }
            }
            Text {
                objectName: "unusedModelsText"
                Layout.fillWidth: true
                text: strip.viewModel.unusedText
                textFormat: Text.PlainText
                font: Theme.typography.ui(13)
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
            ActionButton {
                objectName: "removeUnusedButton"
                Layout.leftMargin: 8
                title: strip.viewModel.unusedButtonTitle
                onClicked: strip.viewModel.requestUnusedRemoval()
            }
        }
    }
}
