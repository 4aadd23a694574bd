import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The guide's left column: the logo and title, the steps grouped by part, and at the bottom the
// guide's speech-model download and, in a first run, "Finish later".
Rectangle {
    id: list

    required property SetupGuideModel guide

    color: Theme.colors.bgSidebar

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        Row {
            spacing: 10
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                symbol: "AppLogo"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Set up Tarvik"
                textFormat: Text.PlainText
                font: Theme.typography.headlineMedium
                color: Theme.colors.textPrimary
            }
        }
        // Counted rather than listed, so a change of step updates the rows instead of rebuilding
        // them under the click that made it.
        Repeater {
            model: list.guide.stepGroups.length
            delegate: Column {
                id: group
                required property int index
                readonly property var steps: list.guide.stepGroups[index]
                Layout.fillWidth: true
                spacing: 2

                Text {
                    bottomPadding: 4
                    text: group.steps.heading
                    textFormat: Text.PlainText
                    font: Theme.typography.captionSmall
                    color: Theme.colors.textMuted
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: group.steps.rows.length
                    delegate: SetupStepRow {
                        required property int index
                        width: group.width
                        row: group.steps.rows[index]
                        onActivated: list.guide.goTo(row.step)
                    }
                }
            }
        }
        Item {
            Layout.fillHeight: true
        }
        Loader {
            objectName: "setupDownloadStatus"
            Layout.fillWidth: true
            active: list.guide.downloadStatus !== null && list.guide.speechDownloadVariant !== ""
            visible: active
            sourceComponent: SpeechDownloadStatus {
                status: list.guide.downloadStatus
            }
        }
        TVButtonGhost {
            objectName: "finishLater"
            visible: list.guide.footer.showsFinishLater
            text: "Finish later"
            onClicked: list.guide.finishLater()
            TVToolTip {
                visible: finishLaterHover.hovered
                text: "Home offers the rest of this guide until you finish it."
            }

            HoverHandler {
                id: finishLaterHover
            }
        }
    }
}
