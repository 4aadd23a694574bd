import QtQuick
import Tarvik

// The app's activity indicator: an arc fading in to the tint, one clockwise turn every 0.85 s
// for as long as it is on screen.
Item {
    id: spinner

    required property real size
    required property real lineWidth
    required property color tint
    // The gallery stops it to take a still picture.
    property bool running: true

    width: size
    height: size

    SpinnerArc {
        anchors.fill: parent
        lineWidth: spinner.lineWidth
        tint: spinner.tint
        RotationAnimator on rotation {
            running: spinner.running && spinner.visible
            from: 0
            to: 360
            duration: 850
            loops: Animation.Infinite
        }
    }
}
