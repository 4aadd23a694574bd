import QtQuick

// One phase's content in the pill: it fades (and, for some phases, scales) in and out.
Item {
    id: phaseContent

    property bool shown: false
    property bool animated: true
    property real enterScale: 1.0

    anchors.fill: parent
    visible: opacity > 0
    opacity: shown ? 1 : 0
    scale: shown ? 1 : enterScale
    Behavior on opacity { enabled: phaseContent.animated; NumberAnimation { duration: 250 } }
    Behavior on scale { enabled: phaseContent.animated; NumberAnimation { duration: 250 } }
}
