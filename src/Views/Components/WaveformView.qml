import QtQuick
import Tarvik

// The waveform strip of a kept recording, 60 high: generated bars, the played part in the
// accent colour.
WaveformBars {
    implicitHeight: 60
    restColor: Qt.rgba(Theme.colors.textMuted.r, Theme.colors.textMuted.g, Theme.colors.textMuted.b, 0.3)
    playedColor: Theme.colors.brandAccent
}
