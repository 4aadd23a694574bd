import QtQuick
import Tarvik

// The Settings page: the tab strip over the navigator's Settings tab, and beneath it the tab
// shown. Each tab is built anew over the view model made for it when the user comes to it.
Item {
    id: page

    required property SettingsViewModel viewModel

    function showTab() {
        tabContent.source = "";
        const vm = page.viewModel;
        if (vm.generalTab)
            tabContent.setSource(Qt.resolvedUrl("GeneralSettingsTab.qml"), {"viewModel": vm.generalTab});
        else if (vm.shortcutsTab)
            tabContent.setSource(Qt.resolvedUrl("ShortcutsSettingsTab.qml"), {"viewModel": vm.shortcutsTab});
        else if (vm.languageTab)
            tabContent.setSource(Qt.resolvedUrl("LanguageSettingsTab.qml"), {"viewModel": vm.languageTab});
        else if (vm.privacyTab)
            tabContent.setSource(Qt.resolvedUrl("PrivacySettingsTab.qml"), {"viewModel": vm.privacyTab});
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
}
