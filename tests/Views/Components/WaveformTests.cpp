#include "Views/Components/Waveform.h"
#include "Views/Components/WaveformBars.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

TEST(WaveformTest, SamplesAreAHundredSineSwellsPlusTheRandomPart)
{
    const QList<float> lowest = Waveform::generateSamples([](double low, double) { return low; });
    const QList<float> highest = Waveform::generateSamples([](double, double high) { return high; });
    ASSERT_EQ(lowest.size(), 100);
    EXPECT_FLOAT_EQ(lowest[0], 0.2f);
    EXPECT_FLOAT_EQ(highest[16], float(std::sin(1.6) * 0.2 + 0.8));
    for (const QList<float>& samples : {lowest, highest, Waveform::generateSamples()}) {
        for (const float sample : samples) {
            EXPECT_GE(sample, 0.0f);
            EXPECT_LE(sample, 1.0f);
        }
    }
}

TEST(WaveformTest, ProgressIsZeroWithoutADurationAndNotClampedAbove)
{
    const struct {
        double time, duration, expected;
    } cases[] = {{30, 60, 0.5}, {10, 0, 0}, {10, -5, 0}, {90, 60, 1.5}, {0, 60, 0}};
    for (const auto& [time, duration, expected] : cases) {
        EXPECT_DOUBLE_EQ(Waveform::progress(time, duration), expected) << time << " of " << duration;
    }
}

TEST(WaveformTest, PathHasOneCentredBarPerSampleFromTheLeadingEdge)
{
    EXPECT_TRUE(Waveform::waveformPath(QSizeF(200, 60), {}).isEmpty());
    const QPainterPath path = Waveform::waveformPath(QSizeF(200, 60), {1.0f, 0.0f, 0.5f, 0.25f});
    // The bar of value 0 is a point on the middle line: it adds no line.
    const QPointF expected[] = {{0, 0}, {0, 60}, {100, 15}, {100, 45}, {150, 22.5}, {150, 37.5}};
    ASSERT_EQ(path.elementCount(), int(std::size(expected)));
    for (int index = 0; index < path.elementCount(); ++index) {
        EXPECT_EQ(QPointF(path.elementAt(index)), expected[index]) << index;
    }
}

TEST(WaveformTest, ShapeIsNewOnAppearingAndForALaterRecordingOnly)
{
    WaveformBars bars;
    bars.setAudioUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/first.wav")));
    EXPECT_TRUE(bars.samples().isEmpty()) << "empty until on screen";

    QQuickWindow window;
    bars.setParentItem(window.contentItem());
    const QList<float> first = bars.samples();
    ASSERT_EQ(first.size(), 100) << "came on screen";

    bars.setCurrentTime(12);
    bars.setDuration(60);
    bars.update();
    EXPECT_EQ(bars.samples(), first) << "a redraw or a new position keeps the shape";
    EXPECT_DOUBLE_EQ(bars.progress(), 0.2);

    bars.setAudioUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/second.wav")));
    EXPECT_NE(bars.samples(), first);

    const QList<float> second = bars.samples();
    bars.setVisible(false);
    bars.setVisible(true);
    EXPECT_NE(bars.samples(), second) << "shown again";
}
