#include "Views/Overlays/ChevronShape.h"
#include "Views/Overlays/PillGeometry.h"

#include <gtest/gtest.h>

using Phase = MiniRecorderView::RecorderPhase;

namespace {

// Seven points per character, so widths are easy to state.
double sevenPerCharacter(const QString& text)
{
    return 7.0 * double(text.size());
}

}

TEST(PillGeometryTest, FittedWidthRoundsUpAddsPaddingAndStaysBetweenMinimumAndWidest)
{
    struct Case {
        double minimum;
        double measured;
        double leading;
        double width;
    };
    const Case cases[] = {
        {210, 30, 0, 210}, // one short word
        {210, 500, 0, 480}, // would need more than the widest pill
        {200, 150.2, 24, 215}, // ceil(174.2) + 40
        {200, 100, 24, 200}, // the warming minimum
        {210, 170.0, 0, 210}, // exactly the minimum
        {210, 440.5, 0, 480}, // ceil gives 441 + 40 = 481, held at 480
    };
    for (const Case& c : cases) {
        const double measured = c.measured;
        EXPECT_EQ(PillGeometry::fittedPillWidth(c.minimum, QStringLiteral("x"), c.leading,
                                                [measured](const QString&) { return measured; }),
                  c.width)
            << c.measured;
    }
}

TEST(PillGeometryTest, EachPhaseHasItsFrameAndShadow)
{
    using PillGeometry::Measures;
    const QString done = QStringLiteral("Done");
    EXPECT_EQ(PillGeometry::measures(Phase::idle, true, done, sevenPerCharacter), (Measures {58, 24, 12, 0.35, 8, 3}));
    EXPECT_EQ(PillGeometry::measures(Phase::languageChanged, false, done, sevenPerCharacter),
              (Measures {230, 44, 22, 0.45, 14, 5}));
    EXPECT_EQ(PillGeometry::measures(Phase::recording, false, done, sevenPerCharacter).width, 250);
    EXPECT_EQ(PillGeometry::measures(Phase::recording, true, done, sevenPerCharacter).width, 460);
    EXPECT_EQ(PillGeometry::measures(Phase::processing, false, done, sevenPerCharacter).width, 210);
    // "Loading the speech model…" is 25 characters: ceil(24 + 175) + 40.
    EXPECT_EQ(PillGeometry::measures(Phase::warming, false, done, sevenPerCharacter),
              (Measures {239, 44, 22, 0.45, 14, 5}));
    const QString longStatus(100, QLatin1Char('w'));
    EXPECT_EQ(PillGeometry::measures(Phase::processing, false, longStatus, sevenPerCharacter).width, 480);
}

TEST(PillGeometryTest, IdleBarsAreTwelveTimesTheirLevels)
{
    QList<double> heights;
    for (const double level : PillGeometry::idleBarLevels) {
        heights.append(level * PillGeometry::idleBarScale);
    }
    const QList<double> expected {6, 10.2, 12, 10.2, 6};
    ASSERT_EQ(heights.size(), expected.size());
    for (qsizetype i = 0; i < heights.size(); ++i) {
        EXPECT_DOUBLE_EQ(heights[i], expected[i]);
    }
}

TEST(PillGeometryTest, WaveShowsTheNewestSamplesLeftAlignedAndScaledToThePeak)
{
    const QSizeF wave(200, 22);
    EXPECT_TRUE(PillGeometry::waveBars({}, wave).isEmpty());

    const QList<float> many(100, 0.5f);
    EXPECT_EQ(PillGeometry::waveBars(many, wave).size(), 44);

    QList<float> ten(10, 0.0f);
    const QList<QRectF> silent = PillGeometry::waveBars(ten, wave);
    ASSERT_EQ(silent.size(), 10);
    EXPECT_DOUBLE_EQ(silent.first().x(), 0);
    EXPECT_DOUBLE_EQ(silent.last().x(), 4.5 * 9);
    for (const QRectF& bar : silent) {
        EXPECT_DOUBLE_EQ(bar.height(), 2);
        EXPECT_DOUBLE_EQ(bar.width(), 2.5);
        EXPECT_DOUBLE_EQ(bar.top(), 10);
    }

    ten[4] = 0.04f;
    const QList<QRectF> faint = PillGeometry::waveBars(ten, wave);
    EXPECT_NEAR(faint[4].height(), 2.2, 1e-5);
    EXPECT_DOUBLE_EQ(faint[3].height(), 2);

    ten[4] = 0.5f;
    const QList<QRectF> loud = PillGeometry::waveBars(ten, wave);
    EXPECT_DOUBLE_EQ(loud[4].height(), 22);
    EXPECT_DOUBLE_EQ(loud[4].top(), 0);
    EXPECT_DOUBLE_EQ(loud[0].height(), 2);

    // A narrow area still shows one bar: the newest sample.
    const QList<QRectF> narrow = PillGeometry::waveBars({0.5f, 0.02f}, QSizeF(3, 22));
    ASSERT_EQ(narrow.size(), 1);
    EXPECT_DOUBLE_EQ(narrow[0].height(), 2);
}

TEST(PillGeometryTest, ElapsedTimeDropsFractionsAndNeverWrapsIntoHours)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const std::pair<qint64, const char*> cases[] = {
        {7'000, "0:07"},  {65'000, "1:05"},     {750'000, "12:30"}, {59'900, "0:59"},
        {60'000, "1:00"}, {3'725'000, "62:05"}, {-4'000, "0:00"},
    };
    for (const auto& [milliseconds, text] : cases) {
        EXPECT_EQ(PillGeometry::elapsedString(start, start.addMSecs(milliseconds)), QString::fromLatin1(text))
            << milliseconds;
    }
    EXPECT_EQ(PillGeometry::elapsedString(std::nullopt, start), QStringLiteral("0:00"));
}

TEST(ChevronShapeTest, OpenPolylineThroughTheMiddleOfTheFarEdge)
{
    const QRectF frame(0, 0, 7, 4);
    const std::array<QPointF, 3> up {QPointF(0, 4), QPointF(3.5, 0), QPointF(7, 4)};
    const std::array<QPointF, 3> down {QPointF(0, 0), QPointF(3.5, 4), QPointF(7, 0)};
    EXPECT_EQ(ChevronShape {true}.points(frame), up);
    EXPECT_EQ(ChevronShape {false}.points(frame), down);
    const std::array<QPointF, 3> shifted {QPointF(10, 24), QPointF(13.5, 20), QPointF(17, 24)};
    EXPECT_EQ(ChevronShape {true}.points(frame.translated(10, 20)), shifted);
}
