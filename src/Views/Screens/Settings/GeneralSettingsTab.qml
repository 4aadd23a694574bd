import QtQuick
import QtQuick.Layouts
import Tarvik

// The General tab: the recovery copy's trouble, the setup guide, the appearance, the tray icon
// and the dictation pill, update checks, what Tarvik is, and the licence notices.
SettingsTabContent {
    id: tab

    required property GeneralSettingsTabModel viewModel

    Text {
        objectName: "backupMessage"
        Layout.fillWidth: true
        visible: tab.viewModel.backupMessage !== ""
        text: tab.viewModel.backupMessage
        textFormat: Text.PlainText
        font: Theme.typography.bodySmall
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }

    SettingsSection {
        objectName: "setupGuideSection"
        SettingsSectionHeader {
            icon: "list.bullet.rectangle"
            title: "Setup guide"
            subtitle: "Go through the main choices again"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: "It walks through how Tarvik helps you write, the model it uses, and what it reads and learns. It changes only what you choose."
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
            TVButtonSecondary {
                objectName: "openSetupGuide"
                text: "Open setup guide"
                onClicked: tab.viewModel.openSetupGuide()
            }
        }
    }

    SettingsSection {
        objectName: "appearanceSection"
        SettingsSectionHeader {
            icon: "paintpalette"
            title: "Appearance"
            subtitle: "Choose your preferred theme"
        }
        Row {
            spacing: 20
            Repeater {
                model: tab.viewModel.themes
                delegate: SettingsRadioButton {
                    required property string modelData

                    objectName: "theme-" + modelData
                    title: modelData
                    isSelected: tab.viewModel.theme === modelData
                    onClicked: tab.viewModel.chooseTheme(modelData)
                }
            }
        }
    }

    SettingsSection {
        objectName: "generalSection"
        SettingsSectionHeader {
            icon: "macwindow"
            title: "General"
            subtitle: "App behavior settings"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16
            SettingsSwitchRow {
                objectName: "trayIconRow"
                title: "Show tray icon"
                detail: tab.viewModel.trayCaption
                isOn: tab.viewModel.showsTrayIcon
                onToggled: on => tab.viewModel.showsTrayIcon = on
            }
            SettingsSwitchRow {
                objectName: "pillRow"
                title: "Always show the dictation pill"
                detail: tab.viewModel.pillCaption
                isOn: tab.viewModel.alwaysShowsPill
                onToggled: on => tab.viewModel.alwaysShowsPill = on
            }
            SettingsMenuRow {
                title: "Dictation pill position"
                detail: "Where the recorder appears on screen."
                TVComboBox {
                    objectName: "pillPositionMenu"
                    model: tab.viewModel.pillPositions
                    currentIndex: tab.viewModel.pillPositionIndex
                    fitsWidestEntry: true
                    Accessible.name: "Dictation pill position"
                    onActivated: index => {
                        tab.viewModel.choosePillPosition(index);
                        currentIndex = Qt.binding(() => tab.viewModel.pillPositionIndex);
                    }
                }
            }
        }
    }

    SettingsSection {
        objectName: "updatesSection"
        SettingsSectionHeader {
            icon: "arrow.down.circle"
            title: "Updates"
            subtitle: tab.viewModel.updatesSubtitle
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: tab.viewModel.supportsAutomaticUpdates
            spacing: 16
            SettingsSwitchRow {
                objectName: "autoUpdateRow"
                title: "Automatically check for updates"
                isOn: tab.viewModel.checksAutomatically
                onToggled: on => tab.viewModel.checksAutomatically = on
            }
            TVButtonSecondary {
                objectName: "checkForUpdates"
                Layout.fillWidth: true
                text: tab.viewModel.isCheckingForUpdates ? "Checking…" : "Check for updates"
                symbol: "arrow.clockwise"
                busy: tab.viewModel.isCheckingForUpdates
                enabled: !tab.viewModel.isCheckingForUpdates
                onClicked: tab.viewModel.checkForUpdates()
            }
        }
        Text {
            objectName: "noUpdatesNote"
            Layout.fillWidth: true
            visible: !tab.viewModel.supportsAutomaticUpdates
            text: "This build of Tarvik does not check for updates. Download new versions from the Tarvik website."
            textFormat: Text.PlainText
            font: Theme.typography.bodyMedium
            color: Theme.colors.textMuted
            wrapMode: Text.Wrap
        }
    }

    SettingsSection {
        objectName: "aboutSection"
        SettingsSectionHeader {
            icon: "info.circle"
            title: "About Tarvik"
            subtitle: "Made by Kelmora"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            TextEdit {
                Layout.fillWidth: true
                text: "Tarvik is a dictation and writing assistant. Speech is turned into text on this computer, and text goes to the writing model you choose."
                textFormat: TextEdit.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                selectionColor: Theme.colors.accentPrimary
            }
            Row {
                visible: tab.viewModel.termsAddress !== ""
                spacing: 16
                Repeater {
                    model: [
                        {"title": "Terms", "address": tab.viewModel.termsAddress},
                        {"title": "Privacy policy", "address": tab.viewModel.privacyAddress}
                    ]
                    delegate: Text {
                        required property var modelData

                        text: modelData.title
                        textFormat: Text.PlainText
                        font: Theme.typography.bodySmall
                        color: Theme.colors.accentPrimary
                        Accessible.role: Accessible.Link
                        Accessible.name: text
                        TapHandler {
                            onTapped: Qt.openUrlExternally(parent.modelData.address)
                        }
                    }
                }
            }
        }
    }

    SettingsSection {
        objectName: "acknowledgementsSection"
        SettingsSectionHeader {
            icon: "doc.text"
            title: "Acknowledgements"
            subtitle: "Open-source software in Tarvik"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: "Tarvik is built on open-source software: Qt, QCoro, nlohmann/json, QtKeychain, ICU, FFmpeg, OpenBLAS, libarchive, OpenSSL, Enchant, Tesseract, CLD2, the XCB and xkbcommon libraries, the Tabler icons and the Inter and Source Sans 3 fonts. Their licences and notices are included with the app."
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
            TVButtonSecondary {
                objectName: "showLicenses"
                text: "Show licenses"
                onClicked: tab.viewModel.showNotices()
            }
        }
    }

    AcknowledgementsSheet {
        shown: tab.viewModel.showsNotices
        notices: tab.viewModel.notices
        onDone: tab.viewModel.closeNotices()
    }
}
