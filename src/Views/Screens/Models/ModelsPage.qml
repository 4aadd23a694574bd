import QtQuick
import Tarvik

// The Models page: the tab strip over the navigator's Models tab, and beneath it the tab shown.
// Each tab is built anew over the view model made for it when the user comes to it.
Item {
    id: page

    required property ModelsViewModel viewModel

    function showTab() {
        tabContent.sourceComponent = undefined;
        tabContent.source = "";
        if (page.viewModel.speechTab)
            tabContent.setSource(Qt.resolvedUrl("SpeechModelsTab.qml"), {"viewModel": page.viewModel.speechTab});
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
        title: "Models"
        tabs: PageTabs.models
        selection: page.viewModel.tab
        onTabActivated: tab => page.viewModel.selectTab(tab)
    }
    Loader {
        id: tabContent
        objectName: "modelsTab"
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
