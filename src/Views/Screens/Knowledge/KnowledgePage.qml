import QtQuick
import Tarvik

// The Knowledge page: the title with the export of the knowledge and the tab strip over the
// navigator's Knowledge tab, and beneath it the tab shown. Each tab is built anew over the view
// model made for it when the user comes to it.
Item {
    id: page

    required property KnowledgeViewModel viewModel

    // Coming into sight refreshes the rewriting connection: not while the window is hidden to the
    // tray.
    Binding {
        target: page.viewModel
        property: "isShown"
        value: page.visible && page.Window.window !== null && page.Window.window.visible
    }

    function showTab() {
        tabContent.source = "";
        if (page.viewModel.overviewTab)
            tabContent.setSource(Qt.resolvedUrl("KnowledgeOverviewTab.qml"), {"viewModel": page.viewModel.overviewTab});
        else if (page.viewModel.notesTab)
            tabContent.setSource(Qt.resolvedUrl("KnowledgeNotesTab.qml"), {"viewModel": page.viewModel.notesTab});
        else if (page.viewModel.styleTab)
            tabContent.setSource(Qt.resolvedUrl("KnowledgeStyleTab.qml"), {"viewModel": page.viewModel.styleTab});
        else if (page.viewModel.wordsTab)
            tabContent.setSource(Qt.resolvedUrl("KnowledgeWordsTab.qml"), {"viewModel": page.viewModel.wordsTab});
    }

    Component.onCompleted: showTab()

    Connections {
        target: page.viewModel
        function onTabChanged() {
            page.showTab();
        }
    }

    PageTabHeader {
        id: header
        width: parent.width
        title: "Knowledge"
        tabs: PageTabs.knowledge
        selection: page.viewModel.tab
        onTabActivated: tab => page.viewModel.selectTab(tab)
        accessory: Component {
            ExportButton {
                objectName: "knowledgeExport"
                accessibilityLabel: "Export Knowledge to a file"
                onClicked: page.viewModel.exportKnowledge()
            }
        }
    }
    Loader {
        id: tabContent
        objectName: "knowledgeTab"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
