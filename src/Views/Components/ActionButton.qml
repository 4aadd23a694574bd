import QtQuick
import QtQuick.Controls
import Tarvik

// A capsule-shaped action of the speech-model screens: the title, then the symbol when one is
// given. Primary is filled with the accent; secondary is a faint tint. `helpText`, when set,
// shows on hover.
Item {
    id: button

    enum Style { Primary, Secondary }

    required property string title
    property string icon
    property int style: ActionButton.Secondary
    property bool large: false
    property string helpText

    signal clicked()

    readonly property color foreground: style === ActionButton.Primary ? Theme.colors.bgApp
                                                                      : Theme.colors.textPrimary

    implicitWidth: content.implicitWidth + 2 * (large ? 22 : 16)
    implicitHeight: content.implicitHeight + 2 * (large ? 12 : 9)
    opacity: enabled ? 1 : 0.5

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: if (button.enabled) button.clicked()
    TVToolTip {
        visible: button.helpText !== "" && hover.hovered
        text: button.helpText
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.style === ActionButton.Primary ? Theme.colors.accentPrimary : Theme.colors.textPrimary
        opacity: button.style === ActionButton.Primary ? 1 : 0.06
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 7
        Text {
            objectName: "actionTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            textFormat: Text.PlainText
            font: Theme.typography.uiBold(button.large ? 14 : 13)
            color: button.foreground
        }
        SymbolIcon {
            objectName: "actionIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.icon !== ""
            symbol: button.icon
            size: button.large ? 12 : 11
            color: button.foreground
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
