import QtQuick
import Tarvik

// The app's logo and name at the top of the sidebar.
Row {
    spacing: 12

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        symbol: "AppLogo"
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Tarvik"
        textFormat: Text.PlainText
        font: Theme.typography.sidebarLogo
        color: Theme.colors.textPrimary
    }
}
