#pragma once

#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <functional>

// The decorative waveform of a kept recording: generated bars, never read from the audio.
namespace Waveform {

inline constexpr int sampleCount = 100;

// A number drawn uniformly from the closed range [low, high].
using UniformRandom = std::function<double(double low, double high)>;

// 100 bar heights in [0, 1]: a slow sine swell plus a random part.
QList<float> generateSamples(const UniformRandom& random);
QList<float> generateSamples();

// The played fraction; 0 without a positive duration, not clamped above 1.
double progress(double currentTime, double duration);

// One vertical line per sample, centred on the middle line, s of the full height long.
QPainterPath waveformPath(QSizeF size, const QList<float>& samples);

}
