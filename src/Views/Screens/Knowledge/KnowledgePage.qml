import QtQuick
import Tarvik

// The Knowledge page: the tab strip over the navigator's Knowledge tab, and beneath it the tab
// shown. Each tab is built anew over the view model made for it when the user comes to it.
Item {
    id: page

    required property KnowledgeViewModel viewModel

    function showTab() {
        tabContent.sourceComponent = undefined;
        tabContent.source = "";
        if (page.viewModel.overviewTab)
            tabContent.setSource(Qt.resolvedUrl("KnowledgeOverviewTab.qml"), {"viewModel": page.viewModel.overviewTab});
        else if (page.viewModel.notesTab)
            tabContent.setSource(Qt.resolvedUrl("KnowledgeNotesTab.qml"), {"viewModel": page.viewModel.notesTab});
        else if (page.viewModel.styleTab)
            tabContent.setSource(Qt.resolvedUrl("KnowledgeStyleTab.qml"), {"viewModel": page.viewModel.styleTab});
        else if (page.viewModel.wordsTab)
            tabContent.setSource(Qt.resolvedUrl("KnowledgeWordsTab.qml"), {"viewModel": page.viewModel.wordsTab});
        else
            tabContent.sourceComponent = tabToCome;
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
    }
    Loader {
        id: tabContent
        objectName: "knowledgeTab"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    // A tab not built yet shows an empty area under the strip.
    Component {
        id: tabToCome
        Item {}
    }
}
