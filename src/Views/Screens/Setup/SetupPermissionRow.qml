import QtQuick
import QtQuick.Layouts
import Tarvik

// One permission of the setup guide's permissions step: its symbol, name and use, and "Allow"
// until it is granted, then a check mark. `showsAllow` false hides the button where nothing can
// ask for the permission.
Item {
    id: row

    property string icon
    property string title
    property string description
    property bool isGranted
    property bool showsAllow: true
    // Why "Allow" did not work; empty for none.
    property string failure

    signal allowClicked()

    implicitWidth: content.implicitWidth + 40
    implicitHeight: content.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.bgCard
        border.width: 1
        border.color: hover.hovered ? Theme.colors.border : Theme.colors.borderSubtle
        Behavior on border.color {
            ColorAnimation {
                duration: 150
                easing.type: Easing.OutQuad
            }
        }
    }
    HoverHandler {
        id: hover
    }
    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 16

        Item {
            implicitWidth: 40
            implicitHeight: 24
            SymbolIcon {
                objectName: "permissionIcon"
                anchors.centerIn: parent
                size: 24
                symbol: row.isGranted ? "checkmark.circle.fill" : row.icon
                color: row.isGranted ? Theme.colors.accentSuccess : Theme.colors.textMuted
            }
        }
        // Stacked rather than laid out: the sentences take their height as they wrap.
        Column {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                font: Theme.typography.labelLarge
                color: Theme.colors.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: row.description
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "permissionFailure"
                width: parent.width
                visible: text !== ""
                text: row.failure
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.accentError
                wrapMode: Text.Wrap
            }
        }
        SymbolIcon {
            objectName: "permissionGranted"
            visible: row.isGranted
            size: 12
            symbol: "checkmark"
            color: Theme.colors.accentSuccess
            Accessible.role: Accessible.StaticText
            Accessible.name: "Granted"
        }
        TVButton {
            objectName: "permissionAllow"
            visible: !row.isGranted && row.showsAllow
            text: "Allow"
            font: Theme.typography.labelMedium
            foreground: Theme.colors.bgApp
            background: Theme.colors.textPrimary
            horizontalPadding: 16
            verticalPadding: 8
            radius: 8
            pressedOpacity: 0.8
            onClicked: row.allowClicked()
        }
    }
}
