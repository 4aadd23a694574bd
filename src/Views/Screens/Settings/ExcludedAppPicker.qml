import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The list of installed apps to leave out, over the window: a search, a check box per app and
// "Leave out" for the apps picked. Cancel, Escape or a click beside it picks nothing.
Popup {
    id: picker

    required property ExcludedAppPickerModel viewModel

    objectName: "appPicker"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    height: Math.min(480, parent ? parent.height - 40 : 480)
    padding: 20
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 12
        color: Theme.colors.bgContent
        border.color: Theme.colors.border
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    contentItem: ColumnLayout {
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: "Choose apps Tarvik should never read."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.labelLarge
            color: Theme.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TVTextField {
            objectName: "appSearch"
            Layout.fillWidth: true
            placeholderText: "Search"
            text: picker.viewModel.appSearch
            Accessible.name: "Search apps"
            onTextEdited: picker.viewModel.appSearch = text
        }
        ListView {
            objectName: "appList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            // By count, so picking an app keeps its row.
            model: picker.viewModel.appChoices.length
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: TVScrollBar { }
            delegate: TVCheckBox {
                required property int index
                readonly property var app: picker.viewModel.appChoices[index] ?? {}
                objectName: "appChoice_" + (app.id ?? "")
                width: ListView.view.width
                topPadding: 6
                bottomPadding: 6
                text: app.name ?? ""
                checked: app.isPicked === true
                onToggled: {
                    picker.viewModel.togglePickedApp(app.id);
                    checked = Qt.binding(() => app.isPicked === true);
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Item {
                Layout.fillWidth: true
            }
            TVButtonSecondary {
                objectName: "appPickerCancel"
                text: "Cancel"
                onClicked: picker.close()
            }
            TVButtonPrimary {
                objectName: "appPickerLeaveOut"
                text: "Leave out"
                enabled: picker.viewModel.pickedApps.length > 0
                opacity: enabled ? 1 : 0.5
                onClicked: {
                    picker.viewModel.leaveOutPickedApps();
                    picker.close();
                }
            }
        }
    }
}
