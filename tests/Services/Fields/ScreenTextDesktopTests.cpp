#include "Platform/Recognition/TesseractRecognizer.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Services/Fields/ScreenText.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Support/HelperProcess.h"
#include "Support/TemporaryFolder.h"
#include "Support/WindowManagerProcess.h"
#include "Utilities/DefaultsStore.h"

#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

namespace {

const QStringList drawnLines {
    QStringLiteral("The quick brown fox jumps over the lazy dog"),
    QStringLiteral("Pack my box with five dozen liquor jugs"),
    QStringLiteral("Sphinx of black quartz judge my vow"),
};
// Where the text window draws its lines inside its own area.
constexpr qreal drawnLeft = 200;
constexpr qreal firstCentre = 60;
constexpr qreal lineSpacing = 70;
constexpr qreal tolerance = 6;

// The real capture of the display, counting the captures it makes.
class CountingCapture : public ScreenCapture {
public:
    bool isAvailable() override { return display.isAvailable(); }
    std::optional<Window> frontWindow(qint64 processIdentifier) override
    {
        return display.frontWindow(processIdentifier);
    }
    std::optional<Image> capture(quint32 window) override
    {
        ++captures;
        return display.capture(window);
    }

    X11WindowCapture display;
    std::atomic<int> captures = 0;
};

// The text window (tests/Helpers) under the window manager, read back through the real capture
// and recogniser.
class ScreenTextDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << "needs an X display (run under scripts/with-desktop-session.sh)";
        }
        ASSERT_TRUE(windowManager.failure().isEmpty()) << windowManager.failure().toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ASSERT_TRUE(window.start(QStringLiteral(TARVIK_TEXT_WINDOW), environment));
        defaults.setValue(ScreenTextSwitch::settingKey, true);
        ASSERT_TRUE(frameOnceAt(std::nullopt).has_value()) << "the text window never became a front window";
    }

    // The window's front-window frame once it starts at `origin` (any place when none).
    std::optional<QRectF> frameOnceAt(std::optional<QPointF> origin)
    {
        std::optional<QRectF> frame;
        const bool isThere = QTest::qWaitFor(
            [&] {
                const auto found = capture.frontWindow(window.processId());
                frame = found ? std::optional<QRectF>(found->frame) : std::nullopt;
                return frame && (!origin || frame->topLeft() == *origin);
            },
            10000);
        return isThere ? frame : std::nullopt;
    }

    static const ScreenText::Line* find(const std::vector<ScreenText::Line>& lines, const QString& text)
    {
        const auto found = std::ranges::find_if(lines, [&](const ScreenText::Line& line) { return line.text == text; });
        return found == lines.end() ? nullptr : &*found;
    }

    void expectDrawnLines(const std::vector<ScreenText::Line>& lines, const QRectF& frame)
    {
        for (qsizetype index = 0; index < drawnLines.size(); ++index) {
            const ScreenText::Line* line = find(lines, drawnLines.at(index));
            ASSERT_NE(line, nullptr) << "not read: " << drawnLines.at(index).toStdString();
            EXPECT_NEAR(line->frame.left(), frame.left() + drawnLeft, tolerance) << index;
            EXPECT_NEAR(line->frame.center().y(), frame.top() + firstCentre + index * lineSpacing, tolerance) << index;
            EXPECT_GT(line->frame.width(), 300) << index;
            EXPECT_NEAR(line->frame.height(), 22, 10) << index;
        }
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    WindowManagerProcess windowManager;
    HelperProcess window;
    CountingCapture capture;
    TesseractRecognizer recognizer;
    ScreenText screen {capture, recognizer, defaults, [] { return FrontApplication::shared().processIdentifier(); }};
};

}

TEST_F(ScreenTextDesktopTest, ReadsTheLinesWhereTheyWereDrawnAlsoWithTheWindowPartlyOffScreen)
{
    const std::optional<QRectF> frame = frameOnceAt(std::nullopt);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->size(), QSizeF(800, 260));
    const auto lines = screen.lines(window.processId(), false);
    ASSERT_TRUE(lines.has_value());
    expectDrawnLines(*lines, *frame);

    ASSERT_TRUE(window.command(QStringLiteral("move -150 400")));
    const std::optional<QRectF> moved = frameOnceAt(QPointF(-150, 400));
    ASSERT_TRUE(moved.has_value()) << "the window manager kept the window on screen";
    const auto offScreen = screen.lines(window.processId(), false);
    ASSERT_TRUE(offScreen.has_value());
    expectDrawnLines(*offScreen, *moved);
}

TEST_F(ScreenTextDesktopTest, AWindowCoveringALineHidesThatLine)
{
    const std::optional<QRectF> frame = frameOnceAt(std::nullopt);
    ASSERT_TRUE(frame.has_value());
    const int coverTop = int(frame->top() + firstCentre + lineSpacing - 25);
    ASSERT_TRUE(window.command(
        QStringLiteral("cover %1 %2 %3 50").arg(int(frame->left())).arg(coverTop).arg(int(frame->width()))));

    std::optional<std::vector<ScreenText::Line>> lines;
    const bool isHidden = QTest::qWaitFor(
        [&] {
            lines = screen.lines(window.processId(), true);
            return lines && !find(*lines, drawnLines.at(1));
        },
        10000);
    ASSERT_TRUE(isHidden) << "the covered line was still read";
    EXPECT_NE(find(*lines, drawnLines.at(0)), nullptr);
    EXPECT_NE(find(*lines, drawnLines.at(2)), nullptr);
}

TEST_F(ScreenTextDesktopTest, AWindowUnder120PointsIsNoFrontWindowAndGivesNoLines)
{
    ASSERT_TRUE(window.command(QStringLiteral("resize 100 100")));

    EXPECT_TRUE(QTest::qWaitFor([&] { return !capture.frontWindow(window.processId()).has_value(); }, 10000));
    EXPECT_FALSE(screen.lines(window.processId(), false).has_value());
}

TEST_F(ScreenTextDesktopTest, AnUnchangedWindowIsCapturedOnceUntilAFreshReadingOrAMove)
{
    ASSERT_TRUE(screen.lines(window.processId(), false).has_value());
    ASSERT_TRUE(screen.lines(window.processId(), false).has_value());
    EXPECT_EQ(capture.captures, 1);

    ASSERT_TRUE(screen.lines(window.processId(), true).has_value());
    EXPECT_EQ(capture.captures, 2);

    ASSERT_TRUE(window.command(QStringLiteral("move 140 120")));
    ASSERT_TRUE(frameOnceAt(QPointF(140, 120)).has_value());
    ASSERT_TRUE(screen.lines(window.processId(), false).has_value());
    EXPECT_EQ(capture.captures, 3);
}

TEST_F(ScreenTextDesktopTest, ACheckedFrameIsTheFrontWindowOfTheFrontProcessOnly)
{
    const std::optional<QRectF> frame = frameOnceAt(std::nullopt);
    ASSERT_TRUE(frame.has_value());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FrontApplication::shared().processIdentifier() == window.processId(); }, 10000));

    const std::optional<ScreenText::Frame> captured = screen.frame(window.processId());

    ASSERT_TRUE(captured.has_value());
    EXPECT_EQ(captured->bounds, *frame);
    EXPECT_EQ(captured->image.size(), frame->size().toSize());
    EXPECT_FALSE(screen.frame(window.processId() + 100000).has_value());
}
