import QtQuick
import Tarvik

// A button of an expanded history card: icon and label on a soft fill, without button chrome;
// the whole rectangle takes the click. The missing-recording notice has the same shape, muted,
// and takes no click.
Item {
    id: button

    property string symbol
    property string text
    property bool isNotice: false

    signal clicked()

    implicitWidth: content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 16

    Accessible.role: isNotice ? Accessible.StaticText : Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (!isNotice) button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.colors.bgHover
        opacity: button.isNotice ? 0.8 : (tap.pressed ? 0.7 : 1)
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: button.symbol
            size: 12
            color: button.isNotice ? Theme.colors.textMuted : Theme.colors.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: Theme.typography.labelMedium
            color: button.isNotice ? Theme.colors.textMuted : Theme.colors.textSecondary
        }
    }
    TapHandler {
        id: tap
        enabled: !button.isNotice
        onTapped: button.clicked()
    }
}
