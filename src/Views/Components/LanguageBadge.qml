import QtQuick
import Tarvik

// Whether a speech model understands English only or many languages, as a small tinted capsule.
Item {
    id: badge

    required property bool isEnglishOnly

    readonly property color tint: isEnglishOnly ? Theme.colors.textMuted : Theme.colors.brandAccent

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: badge.tint
        opacity: 0.14
    }
    Text {
        id: label
        objectName: "languageBadgeText"
        anchors.centerIn: parent
        text: badge.isEnglishOnly ? "English" : "Multilingual"
        textFormat: Text.PlainText
        font: Theme.typography.uiBold(9)
        color: badge.tint
    }
}
