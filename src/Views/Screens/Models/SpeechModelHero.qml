import QtQuick
import QtQuick.Layouts
import Tarvik

// The one model recommended for this computer: why, on what, how fast and accurate, and the action
// of its state: download it, make it the default, or the mark that it is the default, with the
// remove button once it is downloaded.
Rectangle {
    id: hero

    required property SpeechModelsTabModel viewModel

    implicitHeight: Math.max(facts.implicitHeight, performance.implicitHeight) + 56
    radius: 24
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Theme.colors.border

    ColumnLayout {
        id: facts
        x: 28
        y: 28
        width: hero.width - 56 - 32 - performance.width
        height: hero.height - 56
        spacing: 0

        Text {
            objectName: "heroName"
            Layout.fillWidth: true
            text: hero.viewModel.heroName
            textFormat: Text.PlainText
            font: Theme.typography.heroName
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            Layout.topMargin: 6
            text: "Recommended for this computer"
            textFormat: Text.PlainText
            font: Theme.typography.uiMedium(13)
            color: Theme.colors.textSecondary
        }
        LanguageBadge {
            Layout.topMargin: 10
            isEnglishOnly: hero.viewModel.heroIsEnglishOnly
        }
        Text {
            objectName: "heroReason"
            Layout.topMargin: 12
            Layout.fillWidth: true
            text: hero.viewModel.heroReason
            textFormat: Text.PlainText
            font: Theme.typography.ui(15)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
        }
        Row {
            Layout.topMargin: 16
            spacing: 7
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "laptopcomputer"
                size: 12
                color: Theme.colors.textMuted
            }
            Text {
                objectName: "deviceSummary"
                anchors.verticalCenter: parent.verticalCenter
                text: hero.viewModel.deviceSummary
                textFormat: Text.PlainText
                font: Theme.typography.uiMedium(12)
                color: Theme.colors.textMuted
            }
        }
        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 20
        }
        RowLayout {
            objectName: "heroActions"
            Layout.topMargin: 20
            spacing: 10

            ActionButton {
                objectName: "heroDownload"
                visible: hero.viewModel.heroState === "download"
                title: "Download"
                icon: "arrow.down"
                style: ActionButton.Primary
                large: true
                onClicked: hero.viewModel.downloadRecommended()
            }
            ActionButton {
                objectName: "heroUse"
                visible: hero.viewModel.heroState === "use"
                title: "Use this model"
                icon: "arrow.right"
                style: ActionButton.Primary
                large: true
                onClicked: hero.viewModel.useRecommended()
            }
            Row {
                objectName: "heroDefault"
                visible: hero.viewModel.heroState === "default"
                spacing: 7
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "checkmark.circle.fill"
                    size: 13
                    color: Theme.colors.brandAccent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "This is your default model"
                    textFormat: Text.PlainText
                    font: Theme.typography.uiBold(13)
                    color: Theme.colors.brandAccent
                }
            }
            ModelRemoveButton {
                objectName: "heroRemove"
                visible: hero.viewModel.heroShowsRemove
                modelName: hero.viewModel.heroName
                onClicked: hero.viewModel.requestRecommendedRemoval()
            }
        }
    }

    Rectangle {
        id: performance
        x: hero.width - 28 - width
        y: 28
        width: 300
        implicitHeight: panel.implicitHeight + 36
        radius: 16
        color: Theme.colors.bgHover
        border.width: 1
        border.color: Theme.colors.borderSubtle

        Column {
            id: panel
            x: 18
            y: 18
            width: performance.width - 36
            spacing: 14

            Text {
                text: "Performance"
                textFormat: Text.PlainText
                font: Theme.typography.uiBold(11)
                color: Theme.colors.textMuted
            }
            MetricBarsStacked {
                width: panel.width
                speed: hero.viewModel.heroSpeed
                speedTier: hero.viewModel.heroSpeedTier
                accuracy: hero.viewModel.heroAccuracy
                accuracyTier: hero.viewModel.heroAccuracyTier
            }
            Row {
                spacing: 7
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "internaldrive"
                    size: 11
                    color: Theme.colors.textSecondary
                }
                Text {
                    objectName: "heroSize"
                    anchors.verticalCenter: parent.verticalCenter
                    text: hero.viewModel.heroSize
                    textFormat: Text.PlainText
                    font: Theme.typography.uiMedium(12)
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
}
