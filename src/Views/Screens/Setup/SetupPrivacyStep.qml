import QtQuick
import QtQuick.Layouts
import Tarvik

// The privacy step: a preset, or each part answered on its own; the consents a cloud model needs;
// the apps never read; and how long the history keeps dictations. Every answer is stored at once
// through the guide.
SetupPage {
    id: page

    required property SetupPrivacyStepModel viewModel
    // Reset each time the step comes on screen, as the page is made afresh.
    property bool showsDetails: viewModel.startsWithDetails

    title: "What may Tarvik use?"
    subtitle: viewModel.subtitle

    SetupPrivacyOptions {
        objectName: "privacyOptions"
        width: parent.width
        cards: page.viewModel.presets
        onChosen: preset => page.viewModel.choosePreset(preset)
    }
    Item {
        width: 1
        height: 12
    }
    SetupNote {
        width: parent.width
        icon: "lock"
        text: "Password fields and password managers are never read, whatever you choose."
    }
    Item {
        width: 1
        height: 16
    }
    Item {
        id: detailsButton
        objectName: "privacyDetailsButton"
        implicitWidth: detailsLabel.implicitWidth + 24
        implicitHeight: detailsLabel.implicitHeight + 12
        Accessible.role: Accessible.Button
        Accessible.name: detailsText.text
        Accessible.onPressAction: page.showsDetails = !page.showsDetails

        Rectangle {
            anchors.fill: parent
            radius: 6
            color: detailsTap.pressed ? Theme.colors.bgHover : "transparent"
        }
        Row {
            id: detailsLabel
            anchors.centerIn: parent
            spacing: 6
            Text {
                id: detailsText
                objectName: "privacyDetailsText"
                anchors.verticalCenter: parent.verticalCenter
                text: page.viewModel.detailsTitle
                textFormat: Text.PlainText
                font: Theme.typography.labelMedium
                color: Theme.colors.textSecondary
            }
            SymbolIcon {
                objectName: "privacyDetailsChevron"
                anchors.verticalCenter: parent.verticalCenter
                size: 12
                symbol: page.showsDetails ? "chevron.down" : "chevron.right"
                color: Theme.colors.textSecondary
            }
        }
        TapHandler {
            id: detailsTap
            onTapped: page.showsDetails = !page.showsDetails
        }
    }
    Column {
        objectName: "privacyDetails"
        width: parent.width
        visible: page.showsDetails
        spacing: 28
        topPadding: 16

        SetupPrivacySection {
            width: parent.width
            heading: "What Tarvik reads while you write"
            Repeater {
                // By count, so a change of what a row shows keeps its item.
                model: page.viewModel.readingRows.length
                SetupOption {
                    required property int index
                    readonly property var row: page.viewModel.readingRows[index] ?? {}
                    objectName: "readingRow" + index
                    width: parent.width
                    title: row.title ?? ""
                    detail: row.detail ?? ""
                    isSelected: row.isChosen === true
                    onClicked: page.viewModel.chooseReading(index)
                }
            }
        }
        SetupPrivacySection {
            width: parent.width
            heading: "What Tarvik learns from"
            Repeater {
                // By count, so a change of what a row shows keeps its item.
                model: page.viewModel.learningRows.length
                SetupOption {
                    required property int index
                    readonly property var row: page.viewModel.learningRows[index] ?? {}
                    objectName: "learningRow" + index
                    width: parent.width
                    title: row.title ?? ""
                    detail: row.detail ?? ""
                    isSelected: row.isChosen === true
                    onClicked: page.viewModel.chooseLearning(index)
                }
            }
        }
        SetupPrivacySection {
            objectName: "consentSection"
            width: parent.width
            visible: page.viewModel.showsConsents
            heading: page.viewModel.consentHeading
            Repeater {
                // By count, so a change of what a row shows keeps its item.
                model: page.viewModel.consents.length
                SetupToggle {
                    required property int index
                    readonly property var row: page.viewModel.consents[index] ?? {}
                    objectName: "consent_" + (row.consent ?? "")
                    width: parent.width
                    title: row.title ?? ""
                    detail: row.detail ?? ""
                    isOn: row.isOn === true
                    onToggled: on => page.viewModel.setConsent(row.consent, on)
                }
            }
            SetupNote {
                width: parent.width
                text: "Anything you leave off stays off until you allow it on the Writing or Knowledge page."
            }
        }
        RowLayout {
            width: parent.width
            spacing: 12
            SetupNote {
                objectName: "exclusionSummary"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                icon: "nosign"
                text: page.viewModel.exclusionSummary
            }
            TVButtonSecondary {
                objectName: "leaveOutAppButton"
                Layout.alignment: Qt.AlignVCenter
                text: "Leave out an app…"
                onClicked: {
                    page.viewModel.appPicker.startPickingApps();
                    appPicker.open();
                }
            }
        }
        HistoryRetentionSection {
            objectName: "historyRetention"
            viewModel: page.viewModel.retention
        }
    }

    ExcludedAppPicker {
        id: appPicker
        viewModel: page.viewModel.appPicker
    }
}
