#include "Support/AskedUntilAnswered.h"
#include "Support/CanvasEditorDesktopFixture.h"

#include <future>

namespace {

using Reading = std::optional<ScreenDraftReading>;

const QStringList canvasLines {
    QStringLiteral("Thanks for the notes on the garden plan"),
    QStringLiteral("We can meet on Friday to talk it over"),
    QStringLiteral("and then order the seeds for spring"),
};

class ScreenDraftReaderDesktopTest : public CanvasEditorDesktopFixture {
protected:
    Reading request(qint64 pid)
    {
        auto answer = std::make_shared<std::promise<Reading>>();
        std::future<Reading> answered = answer->get_future();
        reader.request(pid, [answer](Reading reading) { answer->set_value(std::move(reading)); });
        const bool isAnswered =
            QTest::qWaitFor([&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            readingWaitMilliseconds);
        EXPECT_TRUE(isAnswered);
        return isAnswered ? answered.get() : std::nullopt;
    }

    Reading requestOnceAnswered(qint64 pid)
    {
        return askedUntilAnswered([&] { return request(pid); },
                                  [](const Reading& reading) { return reading.has_value(); });
    }

    std::optional<WritingInsertionResult> submit(const QString& text, const ScreenDraftReading& reading)
    {
        std::optional<WritingInsertionResult> result;
        reader.submit(text, reading, [&](WritingInsertionResult given) { result = given; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        return result;
    }
};
}

TEST_F(ScreenDraftReaderDesktopTest, ReadsTheCanvasAndPastesADraftIntoItOnce)
{
    showCanvas();
    ASSERT_FALSE(HasFatalFailure());

    const Reading reading = requestOnceAnswered(canvas.processId());

    ASSERT_TRUE(reading.has_value()) << "the canvas gave no reading";
    for (const QString& line : canvasLines) {
        EXPECT_TRUE(reading->text.split(u'\n').contains(line))
            << "not read: " << line.toStdString() << " in " << reading->text.toStdString();
    }
    EXPECT_EQ(reading->target.pid, canvas.processId());
    EXPECT_FALSE(reader.isReading());

    EXPECT_EQ(submit(QStringLiteral("with the roses"), *reading), WritingInsertionResult::submitted);
    EXPECT_TRUE(canvas.awaitLine(QStringLiteral("pasted with the roses")));
    EXPECT_EQ(submit(QStringLiteral("with the roses"), *reading), WritingInsertionResult::notAttempted);
}

TEST_F(ScreenDraftReaderDesktopTest, AKeyPressedAfterTheReadingStopsThePaste)
{
    showCanvas();
    ASSERT_FALSE(HasFatalFailure());
    const Reading reading = requestOnceAnswered(canvas.processId());
    ASSERT_TRUE(reading.has_value()) << "the canvas gave no reading";

    input.tap(QStringLiteral("FK05"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity.currentRevision() > reading->revision; }, 10000));

    EXPECT_EQ(submit(QStringLiteral("and more"), *reading), WritingInsertionResult::notAttempted);
    EXPECT_FALSE(canvas.awaitLine(QStringLiteral("pasted and more"), 500));
}

TEST_F(ScreenDraftReaderDesktopTest, AFocusedTextAreaIsNoCanvasAndGivesNoReading)
{
    ASSERT_TRUE(window->command(QStringLiteral("text area Thanks for the notes on the garden plan")));
    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto field = FocusedTextField::focused(window->processId());
            return field && field->role() == QStringLiteral("AXTextArea");
        },
        10000));

    EXPECT_FALSE(request(window->processId()).has_value());
}
