import QtQuick

// The live wave: bars the view model computes from the recorder's newest samples, redrawn when
// the recorder publishes new ones.
Item {
    id: wave

    required property var view

    Repeater {
        model: {
            wave.view.audioRecorder.liveWaveSamples
            return wave.view.waveBars(wave.width, wave.height)
        }
        Rectangle {
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: 1.25
            color: Qt.rgba(1, 1, 1, 0.9)
        }
    }
}
