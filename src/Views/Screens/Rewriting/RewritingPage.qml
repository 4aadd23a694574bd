import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The Rewriting page: whether and how dictations are rewritten, the instructions rewriting
// follows, and the clean-up that runs on every dictation. While the stored rewriting settings are
// read-only the first two cards do not react; the clean-up always does.
Item {
    id: page

    required property RewritingViewModel viewModel

    // The sheet of earlier versions while one is open.
    property PromptHistorySheet openSheet: null

    // A sheet gets the view model made for it, and a new one comes with a new sheet.
    function showHistory() {
        if (page.openSheet)
            page.openSheet.destroy();
        page.openSheet = page.viewModel.historySheet
                ? sheetComponent.createObject(page, {"history": page.viewModel.historySheet}) : null;
    }

    Component.onCompleted: showHistory()

    Connections {
        target: page.viewModel
        function onHistorySheetChanged() {
            page.showHistory();
        }
    }

    // The connection is refreshed each time the page comes into sight: not while the window is
    // hidden to the tray.
    Binding {
        target: page.viewModel
        property: "isShown"
        value: page.visible && page.Window.window !== null && page.Window.window.visible
    }

    Flickable {
        id: scroll
        objectName: "scroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: scroll.width - 48
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                spacing: 4
                Text {
                    text: "Rewriting"
                    textFormat: Text.PlainText
                    font: Theme.typography.displayLarge
                    color: Theme.colors.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: "A language model can tidy what you said before Tarvik pastes it."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                }
            }
            RewritingSettingsNotice {
                objectName: "settingsNotice"
                Layout.fillWidth: true
                settings: page.viewModel.settings
            }
            RewritingSwitchSection {
                objectName: "rewritingSection"
                enabled: !page.viewModel.settingsAreReadOnly
                viewModel: page.viewModel
            }
            RewritingInstructionsSection {
                objectName: "instructionsSection"
                enabled: !page.viewModel.settingsAreReadOnly
                viewModel: page.viewModel
            }
            CleanupSection {
                objectName: "cleanupSection"
                viewModel: page.viewModel
            }
        }
    }

    Component {
        id: sheetComponent
        PromptHistorySheet {
            id: sheet
            // Gone before its view model, which the page lets go of next.
            onClosed: {
                sheet.destroy();
                page.openSheet = null;
                page.viewModel.closeHistory();
            }
        }
    }
}
