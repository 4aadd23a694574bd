import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The content of the "Software Update" window. Everything it shows and does comes from its
// model; the window closes when the model asks.
Rectangle {
    id: sheet

    required property var model
    // The app's appearance unless the window sets a look of its own; the app's icon.
    property bool dark: Theme.isDark
    property url iconSource

    readonly property QtObject colors: dark ? Theme.darkColors : Theme.lightColors

    width: 600
    implicitHeight: column.implicitHeight
    color: colors.bgContent

    component SheetText: Text {
        property bool secondary: false
        color: secondary ? sheet.colors.textSecondary : sheet.colors.textPrimary
        font.family: Theme.typography.bodySmall.family
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    component SheetButton: AbstractButton {
        id: button
        property bool primary: false
        opacity: pressed ? 0.8 : 1
        leftPadding: 24
        rightPadding: 24
        topPadding: 10
        bottomPadding: 10
        background: Rectangle {
            radius: 8
            color: button.primary ? sheet.colors.accentPrimary : sheet.colors.bgCard
        }
        contentItem: Text {
            text: button.text
            font.family: Theme.typography.labelMedium.family
            font.pixelSize: 13
            font.weight: Font.Medium
            color: button.primary ? sheet.colors.bgApp : sheet.colors.textPrimary
            horizontalAlignment: Text.AlignHCenter
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.margins: 24
            spacing: 16
            Rectangle {
                Layout.preferredWidth: 80
                Layout.preferredHeight: 80
                Layout.alignment: Qt.AlignTop
                radius: 16
                clip: true
                color: sheet.colors.bgCard
                Image {
                    anchors.fill: parent
                    source: sheet.iconSource
                    fillMode: Image.PreserveAspectCrop
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 6
                SheetText {
                    Layout.fillWidth: true
                    objectName: "title"
                    text: sheet.model.title
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
                SheetText {
                    Layout.fillWidth: true
                    text: sheet.model.subtitle
                    secondary: true
                    font.pixelSize: 14
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            implicitHeight: notes.implicitHeight + 48
            radius: 12
            color: sheet.colors.bgCard
            ColumnLayout {
                id: notes
                anchors.fill: parent
                anchors.margins: 24
                spacing: 16
                SheetText {
                    objectName: "notesHeading"
                    text: sheet.model.notesHeading
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(noteRows.implicitHeight, 240)
                    ScrollBar.vertical.policy: noteRows.implicitHeight > 240 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                    contentWidth: availableWidth
                    ColumnLayout {
                        id: noteRows
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: sheet.model.releaseNotes
                            RowLayout {
                                required property string modelData
                                Layout.fillWidth: true
                                spacing: 8
                                SheetText {
                                    Layout.alignment: Qt.AlignTop
                                    text: "•"
                                    font.pixelSize: 14
                                }
                                SheetText {
                                    Layout.fillWidth: true
                                    text: modelData
                                    font.pixelSize: 14
                                }
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "progressBlock"
            visible: sheet.model.isInstalling
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                SheetText {
                    text: sheet.model.installPhase
                    font.weight: Font.Medium
                }
                Item { Layout.fillWidth: true }
                SheetText {
                    objectName: "percent"
                    text: sheet.model.percentText
                    secondary: true
                    font.pixelSize: 12
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 6
                radius: 3
                color: sheet.colors.bgCard
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, sheet.model.installProgress))
                    height: parent.height
                    radius: 3
                    color: sheet.colors.accentPrimary
                }
            }
            SheetText {
                Layout.fillWidth: true
                text: sheet.model.installStatus
                secondary: true
                font.pixelSize: 12
            }
        }

        Rectangle {
            objectName: "errorRow"
            visible: sheet.model.installError !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            implicitHeight: errorContent.implicitHeight + 24
            radius: 8
            color: Qt.rgba(sheet.colors.accentError.r, sheet.colors.accentError.g, sheet.colors.accentError.b, 0.08)
            RowLayout {
                id: errorContent
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                Text {
                    text: "⚠"
                    color: sheet.colors.accentError
                    font.family: Theme.typography.bodyLarge.family
                    font.pixelSize: 14
                }
                SheetText {
                    Layout.fillWidth: true
                    text: sheet.model.installError
                    font.pixelSize: 12
                }
            }
        }

        CheckBox {
            id: autoUpdate
            objectName: "autoUpdate"
            visible: !sheet.model.isInstalling
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            checked: sheet.model.autoUpdate
            onToggled: sheet.model.autoUpdate = checked
            indicator: Rectangle {
                implicitWidth: 18
                implicitHeight: 18
                y: (autoUpdate.height - height) / 2
                radius: 4
                color: autoUpdate.checked ? sheet.colors.accentPrimary : sheet.colors.bgCard
                border.color: sheet.colors.textSecondary
                Text {
                    anchors.centerIn: parent
                    visible: autoUpdate.checked
                    text: "✓"
                    color: sheet.colors.bgApp
                    font.family: Theme.typography.caption.family
                    font.pixelSize: 12
                }
            }
            contentItem: SheetText {
                leftPadding: 28
                text: "Automatically check for updates"
                secondary: true
                font.pixelSize: 12
                verticalAlignment: Text.AlignVCenter
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 24
            spacing: 12
            SheetText {
                visible: sheet.model.isInstalling
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Update in progress…"
                secondary: true
                font.pixelSize: 12
            }
            Item { visible: !sheet.model.isInstalling; Layout.fillWidth: true }
            SheetButton {
                objectName: "skipButton"
                visible: !sheet.model.isInstalling
                text: "Skip This Version"
                onClicked: sheet.model.skipThisVersion()
            }
            SheetButton {
                objectName: "remindButton"
                visible: !sheet.model.isInstalling
                text: "Remind Me Later"
                onClicked: sheet.model.remindMeLater()
            }
            SheetButton {
                objectName: "installButton"
                visible: !sheet.model.isInstalling
                primary: true
                text: "Install Update"
                onClicked: sheet.model.installUpdate()
            }
            Item { visible: !sheet.model.isInstalling; Layout.fillWidth: true }
        }
    }
}
