#include "Views/Components/Waveform.h"

#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace Waveform {

QList<float> generateSamples(const UniformRandom& random)
{
    QList<float> samples;
    samples.reserve(sampleCount);
    for (int index = 0; index < sampleCount; ++index) {
        samples.append(float(std::sin(0.1 * index) * 0.2 + random(0.2, 0.8)));
    }
    return samples;
}

QList<float> generateSamples()
{
    return generateSamples([](double low, double high) {
        // Scaled from the closed unit interval so both ends can be drawn.
        const quint32 draw = QRandomGenerator::global()->generate();
        return low + (high - low) * (double(draw) / double(std::numeric_limits<quint32>::max()));
    });
}

double progress(double currentTime, double duration)
{
    return duration > 0 ? currentTime / duration : 0;
}

QPainterPath waveformPath(QSizeF size, const QList<float>& samples)
{
    QPainterPath path;
    if (samples.isEmpty()) {
        return path;
    }
    const qreal middle = size.height() / 2;
    const qreal step = size.width() / samples.size();
    for (qsizetype index = 0; index < samples.size(); ++index) {
        const qreal x = step * qreal(index);
        const qreal half = middle * samples[index];
        path.moveTo(x, middle - half);
        path.lineTo(x, middle + half);
    }
    return path;
}

}
