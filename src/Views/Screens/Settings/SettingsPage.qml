import QtQuick
import Tarvik

// The Settings page: the tab strip over the navigator's Settings tab, and beneath it the tab
// shown. Each tab is built anew over the view model made for it when the user comes to it.
Item {
    id: page

    required property SettingsViewModel viewModel

    function showTab() {
        tabContent.sourceComponent = undefined;
        tabContent.source = "";
        if (page.viewModel.privacyTab)
            tabContent.setSource(Qt.resolvedUrl("PrivacySettingsTab.qml"), {"viewModel": page.viewModel.privacyTab});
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
        title: "Settings"
        tabs: PageTabs.settings
        selection: page.viewModel.tab
        onTabActivated: tab => page.viewModel.selectTab(tab)
    }
    Loader {
        id: tabContent
        objectName: "settingsTab"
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
