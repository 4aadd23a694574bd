import QtQuick
import QtQuick.Layouts
import Tarvik

// The Models page: its title, a card per tab saying what that tab has chosen, and beneath them
// the tab the navigator holds. Each tab is built anew over the view models made for it when the
// user comes to it.
Item {
    id: page

    required property ModelsViewModel viewModel

    // The connection is looked at whenever the page comes on screen: not while the window is
    // hidden to the tray.
    Binding {
        target: page.viewModel
        property: "isShown"
        value: page.visible && page.Window.window !== null && page.Window.window.visible
    }

    function showTab() {
        tabContent.sourceComponent = undefined;
        tabContent.source = "";
        const viewModel = page.viewModel;
        if (viewModel.speechTab)
            tabContent.setSource(Qt.resolvedUrl("SpeechModelsTab.qml"), {"viewModel": viewModel.speechTab});
        else if (viewModel.rewritingConnection)
            tabContent.setSource(Qt.resolvedUrl("RewritingModelTab.qml"),
                                 {"connection": viewModel.rewritingConnection, "modelSection": viewModel.rewritingModel});
        else if (viewModel.modelChoiceTab)
            tabContent.setSource(Qt.resolvedUrl("ModelChoiceTab.qml"), {"viewModel": viewModel.modelChoiceTab});
    }

    Component.onCompleted: showTab()

    Connections {
        target: page.viewModel
        function onTabChanged() {
            page.showTab();
        }
    }

    ColumnLayout {
        id: header
        x: 24
        y: 24
        width: page.width - 48
        spacing: 16

        Text {
            text: "Models"
            textFormat: Text.PlainText
            font: Theme.typography.displayLarge
            color: Theme.colors.textPrimary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: page.viewModel.tabCards
                ModelsTabCard {
                    required property var modelData
                    objectName: "models-tab-" + modelData.id
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    title: modelData.title
                    icon: modelData.icon
                    summary: modelData.summary
                    isSelected: modelData.id === page.viewModel.tab
                    onClicked: page.viewModel.selectTab(modelData.id)
                }
            }
        }
        RewritingSettingsNotice {
            Layout.fillWidth: true
            settings: page.viewModel.settings
        }
    }
    Loader {
        id: tabContent
        objectName: "modelsTab"
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
