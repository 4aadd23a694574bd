import QtQuick
import Tarvik

// A row of segments, one per option, the chosen one raised; each as wide as `segmentWidth`, or as
// its title needs when that is 0. `options` are maps of "value" and "title"; a tap reports the
// option's value with chosen() and leaves `current` to whoever holds the setting. Each segment is
// named `segmentPrefix` + its value.
Rectangle {
    id: picker

    property var options: []
    property string current
    property string segmentPrefix
    property string accessibleName
    property real segmentWidth: 0

    signal chosen(string value)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: 7
    color: Theme.colors.bgHover
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.PageTabList
    Accessible.name: accessibleName

    Row {
        id: segments
        anchors.centerIn: parent
        Repeater {
            model: picker.options
            Rectangle {
                id: segment
                required property var modelData
                readonly property bool isChosen: modelData.value === picker.current
                objectName: picker.segmentPrefix + modelData.value
                width: picker.segmentWidth > 0 ? picker.segmentWidth : label.implicitWidth + 24
                height: label.implicitHeight + 8
                radius: 5
                color: isChosen ? Theme.colors.bgCard : "transparent"
                border.width: isChosen ? 1 : 0
                border.color: Theme.colors.borderSubtle
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.selected: isChosen
                Accessible.onPressAction: picker.chosen(modelData.value)

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData.title
                    textFormat: Text.PlainText
                    font: Theme.typography.labelSmall
                    color: segment.isChosen ? Theme.colors.textPrimary : Theme.colors.textSecondary
                }
                TapHandler {
                    onTapped: picker.chosen(segment.modelData.value)
                }
            }
        }
    }
}
