import QtQuick
import QtQuick.Layouts
import Tarvik

// One system permission with its state: granted shows a check mark, otherwise an "Enable" button.
// It neither checks nor asks for the permission; the caller passes `isGranted` and decides what
// enableClicked() does.
Item {
    id: item

    property string icon
    property string title
    property string desc
    property bool isGranted
    // Why "Enable" did not work; empty for none.
    property string failure

    signal enableClicked()

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.colors.bgCard
        border.width: 1
        border.color: Qt.alpha(Theme.colors.border, 0.5)
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Rectangle {
            width: 32
            height: 32
            radius: 16
            color: Theme.colors.bgHover
            SymbolIcon {
                anchors.centerIn: parent
                size: 16
                symbol: item.icon
                color: Theme.colors.textMuted
            }
        }
        // Stacked rather than laid out: the sentences take their height as they wrap.
        Column {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            spacing: 3
            Text {
                width: parent.width
                text: item.title
                textFormat: Text.PlainText
                font: Theme.typography.bodyMedium
                color: Theme.colors.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: item.desc
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.textMuted
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "permissionFailure"
                width: parent.width
                visible: text !== ""
                text: item.failure
                textFormat: Text.PlainText
                font: Theme.typography.captionSmall
                color: Theme.colors.accentError
                wrapMode: Text.Wrap
            }
        }
        SymbolIcon {
            objectName: "permissionGranted"
            visible: item.isGranted
            size: 20
            symbol: "checkmark.circle.fill"
            color: Theme.colors.textSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: "Granted"
        }
        TVButton {
            objectName: "permissionEnable"
            visible: !item.isGranted
            text: "Enable"
            font: Theme.typography.labelSmall
            foreground: Theme.colors.textPrimary
            background: Theme.colors.bgHover
            horizontalPadding: 12
            verticalPadding: 6
            radius: 6
            onClicked: item.enableClicked()
        }
    }
}
