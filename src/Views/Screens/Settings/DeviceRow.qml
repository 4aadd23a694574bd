import QtQuick
import QtQuick.Layouts
import Tarvik

// One microphone on the Speech & microphone tab: a filled check, its fill and the "Selected"
// badge when it is the one Tarvik records from. A click anywhere on it reports clicked().
Rectangle {
    id: row

    property string name
    property bool isSelected

    signal clicked()

    objectName: "deviceRow"
    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: isSelected ? Theme.colors.bgSelected : Theme.colors.bgCard
    border.width: 1
    border.color: isSelected ? Theme.colors.bgSelected : Theme.colors.border

    Accessible.role: Accessible.RadioButton
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: isSelected
    Accessible.onPressAction: row.clicked()

    RowLayout {
        id: content
        x: 16
        y: 16
        width: row.width - 32
        spacing: 12

        SymbolIcon {
            objectName: "deviceMark"
            size: 20
            symbol: row.isSelected ? "checkmark.circle.fill" : "circle"
            color: row.isSelected ? Theme.colors.accentPrimary : Theme.colors.textMuted
        }
        Text {
            objectName: "deviceName"
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            font: Theme.typography.bodyMedium
            color: Theme.colors.textPrimary
            elide: Text.ElideRight
        }
        Rectangle {
            objectName: "deviceSelectedBadge"
            visible: row.isSelected
            implicitWidth: badge.implicitWidth + 20
            implicitHeight: badge.implicitHeight + 10
            radius: 6
            color: Theme.colors.bgHover
            Row {
                id: badge
                anchors.centerIn: parent
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 12
                    symbol: "waveform"
                    color: Theme.colors.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Selected"
                    textFormat: Text.PlainText
                    font: Theme.typography.labelSmall
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
    TapHandler {
        onTapped: row.clicked()
    }
}
