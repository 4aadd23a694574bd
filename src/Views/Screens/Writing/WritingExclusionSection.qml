import QtQuick
import QtQuick.Layouts
import Tarvik

// What the companion never reads: a way to the excluded apps under Settings, and the excluded
// websites with a field to add one and a button to read each again.
SettingsSection {
    id: section

    required property WritingViewModel viewModel

    SettingsSectionHeader {
        icon: "eye.slash"
        title: "Never read"
        subtitle: "Apps, websites, and fields Tarvik leaves alone"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        // Anchored rather than laid out: the sentence's height follows its wrapping at once.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(neverRead.implicitHeight, excludedApps.implicitHeight)
            Text {
                id: neverRead
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - excludedApps.width - 12
                text: "Password fields, password managers, and the apps you exclude under Privacy are never read."
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
            TVButtonGhost {
                id: excludedApps
                objectName: "excludedApps"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Excluded apps"
                onClicked: section.viewModel.showExcludedApps()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.colors.borderSubtle
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                Layout.fillWidth: true
                text: "Excluded websites"
                textFormat: Text.PlainText
                font: Theme.typography.bodyMedium
                color: Theme.colors.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: "Includes every subdomain. While any website is excluded, Tarvik also skips browser pages whose address it cannot read."
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
        }
        RowLayout {
            spacing: 8
            TVTextField {
                objectName: "siteInput"
                Layout.preferredWidth: 280
                text: section.viewModel.siteInput
                placeholderText: section.viewModel.sitePlaceholder
                Accessible.name: "Website to exclude"
                onTextEdited: section.viewModel.siteInput = text
                onAccepted: section.viewModel.addSite()
            }
            TVButtonSecondary {
                objectName: "exclude"
                text: "Exclude"
                enabled: section.viewModel.canExclude
                onClicked: section.viewModel.addSite()
            }
        }
        Text {
            objectName: "siteError"
            Layout.fillWidth: true
            visible: text !== ""
            text: section.viewModel.siteError
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "noSites"
            visible: section.viewModel.excludedSites.length === 0
            text: "No websites are excluded."
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
        Repeater {
            model: section.viewModel.excludedSites
            delegate: RowLayout {
                id: siteRow
                required property string modelData
                objectName: "site-" + modelData
                Layout.fillWidth: true
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    text: siteRow.modelData
                    textFormat: Text.PlainText
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                    elide: Text.ElideRight
                }
                TVButtonSecondary {
                    objectName: "allow"
                    text: "Allow"
                    Accessible.name: "Allow " + siteRow.modelData + " again"
                    onClicked: section.viewModel.allowSite(siteRow.modelData)
                }
            }
        }
    }
}
