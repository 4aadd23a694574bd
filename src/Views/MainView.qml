import QtQuick
import QtQuick.Controls
import Tarvik

// The main window's frame: the sidebar, and beside it the header bar, a hairline and the page
// the navigator selects; the setup guide opens over it as a sheet.
Rectangle {
    id: root

    required property AppNavigator navigator
    // The page and view model made for each sidebar title; a title without a page shows its name
    // over an empty area.
    required property PageTable pages
    // Makes the guide of each presentation of the setup guide.
    required property SetupGuideMaker setupGuides
    // What the setup-guide sheet holds; built anew each time the sheet opens. It may end the
    // guide with a finished() signal.
    property Component setupGuide: revisitGuide

    readonly property string pageTitle: navigator.selection === "" ? "Home" : navigator.selection
    property string shownPageTitle

    implicitWidth: 1200
    implicitHeight: 800
    color: Theme.colors.bgSidebar

    // Leaving a page discards it, and its view model with it, before the next one is built; the
    // tabs and the history focus live on in the navigator.
    function route() {
        if (page.item && shownPageTitle === pageTitle)
            return;
        page.sourceComponent = undefined;
        page.source = "";
        shownPageTitle = pageTitle;
        const viewModel = pages.open(pageTitle);
        if (viewModel)
            page.setSource(pages.source(pageTitle), {"viewModel": viewModel});
        else
            page.sourceComponent = placeholderPage;
    }

    Component.onCompleted: route()

    Connections {
        target: root.navigator
        function onSelectionChanged() {
            root.route();
        }
    }

    SidebarView {
        id: sidebar
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: implicitWidth
        selection: root.navigator.selection
        onActivated: item => root.navigator.selection = item
    }
    Rectangle {
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: Theme.colors.bgContent

        Item {
            id: headerBar
            width: parent.width
            height: 52

            Text {
                objectName: "pageTitle"
                x: 32
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - badge.width - 74)
                elide: Text.ElideRight
                text: root.pageTitle
                textFormat: Text.PlainText
                font: Theme.typography.labelMedium
                color: Theme.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            OnDeviceBadge {
                id: badge
                anchors.right: parent.right
                anchors.rightMargin: 32
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Rectangle {
            id: rule
            anchors.top: headerBar.bottom
            width: parent.width
            height: 1
            color: Theme.colors.borderSubtle
        }
        Loader {
            id: page
            objectName: "page"
            anchors.top: rule.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }

    Component {
        id: placeholderPage
        Item {
            Text {
                anchors.centerIn: parent
                text: root.shownPageTitle
                textFormat: Text.PlainText
                font: Theme.typography.displaySmall
                color: Theme.colors.textMuted
            }
        }
    }

    // A fresh guide for each opening, going with the sheet's content.
    Component {
        id: revisitGuide
        SetupGuideView {
            id: guideView
            guide: root.setupGuides.open("revisit", guideView)
        }
    }

    // Only the guide's own controls close it, never a click beside it or a key; every way it
    // closes clears the navigator's flag.
    Popup {
        id: setupGuideSheet
        objectName: "setupGuideSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        // The guide's minimum size, however small the window: the main window keeps at least that.
        width: Math.max(setupGuideContent.implicitWidth, 860)
        height: Math.max(setupGuideContent.implicitHeight, 620)
        padding: 0
        clip: true
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: root.navigator.showsSetupGuide
        // Only when the sheet closed by itself: the navigator announces every assignment, and
        // one made while the flag closes the sheet would re-enter this binding.
        onClosed: {
            if (root.navigator.showsSetupGuide)
                root.navigator.showsSetupGuide = false;
        }
        background: Rectangle {
            radius: 12
            color: Theme.colors.bgCard
            border.color: Theme.colors.border
        }
        // The main view stays in sight but dimmed, so the sheet reads as over it.
        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.35)
        }
        contentItem: Loader {
            id: setupGuideContent
            objectName: "setupGuideContent"
            active: root.navigator.showsSetupGuide
            sourceComponent: root.setupGuide
        }
        Connections {
            target: setupGuideContent.item
            ignoreUnknownSignals: true
            function onFinished() {
                root.navigator.showsSetupGuide = false;
            }
        }
    }
}
