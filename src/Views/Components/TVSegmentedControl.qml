import QtQuick
import Tarvik

// A choice of a few values side by side, the chosen one raised on the card colour. The control
// keeps no choice of its own: it marks `value` and reports a tapped segment through chosen. Each
// segment is named `segmentPrefix` + its value. Each segment fits its title, or all take
// `segmentWidth`.
Rectangle {
    id: control

    // The segments, in order: [{value, title}].
    property var segments: []
    property string value
    property string accessibleName
    property string segmentPrefix: "segment-"
    // 0: each segment as wide as its title needs.
    property real segmentWidth: 0

    signal chosen(string value)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    radius: 7
    color: Theme.colors.bgHover
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.PageTabList
    Accessible.name: accessibleName

    Row {
        id: row
        anchors.centerIn: parent
        Repeater {
            model: control.segments
            Rectangle {
                id: segment
                required property var modelData
                readonly property bool isChosen: modelData.value === control.value
                objectName: control.segmentPrefix + modelData.value
                width: control.segmentWidth > 0 ? control.segmentWidth : label.implicitWidth + 24
                height: label.implicitHeight + 8
                radius: 5
                color: isChosen ? Theme.colors.bgCard : "transparent"
                border.width: isChosen ? 1 : 0
                border.color: Theme.colors.borderSubtle
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.selected: isChosen
                Accessible.onPressAction: control.chosen(modelData.value)

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData.title
                    textFormat: Text.PlainText
                    font: Theme.typography.labelSmall
                    color: segment.isChosen ? Theme.colors.textPrimary : Theme.colors.textSecondary
                }
                TapHandler {
                    onTapped: control.chosen(segment.modelData.value)
                }
            }
        }
    }
}
