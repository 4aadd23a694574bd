import QtQuick
import QtQuick.Controls
import Tarvik

// What the three button styles share: a label in a rounded fill, sized by the label and its
// margins, after a symbol when one is named and a spinner while `busy`. The styles set the look;
// none has a hover look of its own. A disabled button is dimmed as a disabled switch is, so it
// does not look like one that would answer a click.
Item {
    id: button

    property string text
    property font font
    property color foreground
    property color background: "transparent"
    property color pressedBackground: background
    property real pressedOpacity: 1
    property real horizontalPadding
    property real verticalPadding
    property real radius
    property bool busy
    property string symbol
    // Shown while the pointer rests on the button, when set.
    property string helpText
    readonly property bool pressed: tap.pressed

    signal clicked()

    implicitWidth: labelRow.implicitWidth + 2 * horizontalPadding
    implicitHeight: labelRow.implicitHeight + 2 * verticalPadding
    opacity: !enabled ? 0.5 : pressed ? pressedOpacity : 1

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
    TVToolTip {
        visible: button.helpText !== "" && hover.hovered
        text: button.helpText
    }

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: button.pressed ? button.pressedBackground : button.background
    }
    Row {
        id: labelRow
        anchors.centerIn: parent
        spacing: 6

        Spinner {
            objectName: "buttonBusy"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.busy
            size: label.font.pixelSize > 0 ? label.font.pixelSize : 12
            lineWidth: 1.5
            tint: button.foreground
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.symbol !== "" && !button.busy
            symbol: button.symbol
            size: label.font.pixelSize > 0 ? label.font.pixelSize : 12
            color: button.foreground
        }
        Text {
            id: label
            // A symbol alone stays centred.
            visible: button.text !== ""
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.foreground
        }
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
