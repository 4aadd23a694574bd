import QtQuick
import QtQuick.Layouts
import Tarvik

// A setting of the setup guide as a card: its title, what it does, and a switch. The switch
// shows `isOn` and reports a flip with toggled(); it never keeps a value of its own, so after a
// flip the caller's setter decides what it shows. Disabled, it cannot be flipped at all.
Item {
    id: toggle

    property string title
    property string detail
    property bool isOn
    property bool isDisabled

    signal toggled(bool on)

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.bgCard
        border.width: 1
        border.color: Theme.colors.borderSubtle
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: toggle.title
                textFormat: Text.PlainText
                font: Theme.typography.labelLarge
                color: toggle.isDisabled ? Theme.colors.textMuted : Theme.colors.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: toggle.detail
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
        }
        TVSwitch {
            id: control
            objectName: "setupToggleSwitch"
            Layout.alignment: Qt.AlignTop
            checked: toggle.isOn
            enabled: !toggle.isDisabled
            Accessible.name: toggle.title
            onToggled: {
                const wanted = checked;
                // A click replaced the binding; the caller's setter decides what it shows.
                checked = Qt.binding(() => toggle.isOn);
                toggle.toggled(wanted);
            }
        }
    }
}
