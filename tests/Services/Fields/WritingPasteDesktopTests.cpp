#include "Services/Fields/WritingPaste.h"
#include "Services/Input/SwallowedKeys.h"
#include "Support/HelperProcess.h"
#include "Support/InputActivityDesktopFixture.h"
#include "Support/KeyGrab.h"
#include "Utilities/SerialQueue.h"

namespace {

// Accepted text pasted into the test window's line edit, which reads "Hi there" with "there"
// selected, through the desktop's own focus, keys and input watch. The clipboard is served by a
// paste helper on the real display, since this test program's own clipboard is offscreen.
class WritingPasteDesktopTest : public InputActivityDesktopFixture {
protected:
    void SetUp() override
    {
        InputActivityDesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        InputActivity::setShared(&activity);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ASSERT_TRUE(paster.start(QStringLiteral(TARVIK_PASTE_HELPER), environment)) << "the paste helper did not start";
        ASSERT_TRUE(window->command(QStringLiteral("text line Hi there")));
        ASSERT_TRUE(window->command(QStringLiteral("select line 3 5")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                field = focusedField(QStringLiteral("Plain field"));
                return field && field->selectedRange() == TextRange {3, 5};
            },
            10000));
    }

    // Made at the moment of acceptance, like the companion does.
    std::shared_ptr<WritingPaste> accept(const QString& text)
    {
        const WritingPasteTicket ticket {.target = field,
                                         .revision = activity.currentRevision(),
                                         .selection = TextRange {3, 5},
                                         .count = 8,
                                         .anchorRange = TextRange {0, 3},
                                         .anchor = QStringLiteral("Hi ")};
        WritingPaste::Environment environment = WritingPaste::Environment::live();
        environment.mayPost = [](qint64) { return true; };
        environment.copy = [this](const QString& copied) {
            onClipboard = copied;
            return true;
        };
        environment.post = [this] { return paster.command(QStringLiteral("paste ") + onClipboard); };
        return std::make_shared<WritingPaste>(
            text, window->processId(), ticket, field->focusEvidence(window->processId()), queue, environment,
            [] { return true; }, verificationTimeout);
    }

    static std::optional<WritingInsertionResult> resultOf(const std::shared_ptr<WritingPaste>& paste)
    {
        std::optional<WritingInsertionResult> result;
        paste->submit([&](WritingInsertionResult given) { result = given; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        return result;
    }

    QString fieldText() const
    {
        const FieldPointer now = FocusedTextField::focused(window->processId());
        const std::optional<qsizetype> count = now ? now->characterCount() : std::nullopt;
        return count ? now->text(TextRange {0, *count}).value_or(QString()) : QString();
    }

    // The field is watched longer than the app does: a loaded test machine may take more than
    // 0.8 s to serve the clipboard and report the change, and the timing is tested without apps.
    static constexpr std::chrono::milliseconds verificationTimeout {5000};

    SerialQueue queue {"writing-paste-desktop-test"};
    FieldPointer field;
    HelperProcess paster;
    QString onClipboard;
};

}

TEST_F(WritingPasteDesktopTest, TextBeyondTheBasicPlaneReplacesTheSelectionAndIsSeenInserted)
{
    EXPECT_EQ(resultOf(accept(QStringLiteral("😀 you"))), WritingInsertionResult::inserted);
    EXPECT_EQ(fieldText(), QStringLiteral("Hi 😀 you"));
}

TEST_F(WritingPasteDesktopTest, AKeyPressedAfterAcceptingStopsThePasteBeforeAnythingIsTyped)
{
    const std::shared_ptr<WritingPaste> paste = accept(QStringLiteral("you"));
    const quint64 accepted = activity.currentRevision();
    input.tap(QStringLiteral("FK05"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity.currentRevision() > accepted; }, 10000));
    EXPECT_EQ(resultOf(paste), WritingInsertionResult::notAttempted);
    QTest::qWait(300);
    EXPECT_EQ(fieldText(), QStringLiteral("Hi there"));
}

TEST_F(WritingPasteDesktopTest, APasteWaitsForAGrabbedKeyToComeUp)
{
    const std::uint8_t tab = input.keycode(QStringLiteral("TAB"));
    const KeyGrab grab(tab);
    ASSERT_TRUE(grab.failure().isEmpty()) << grab.failure().toStdString();
    const SwallowedKeys::Combination grabbed {.keycode = tab, .modifiers = 0};
    SwallowedKeys::shared().add(grabbed);
    const std::shared_ptr<WritingPaste> paste = accept(QStringLiteral("you"));
    input.key(QStringLiteral("TAB"), true);
    EXPECT_TRUE(QTest::qWaitFor([] { return SwallowedKeys::shared().isHeld(); }, 10000));

    std::optional<WritingInsertionResult> result;
    paste->submit([&](WritingInsertionResult given) { result = given; });
    QTest::qWait(300);
    const bool settledWhileHeld = result.has_value();
    input.key(QStringLiteral("TAB"), false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    SwallowedKeys::shared().remove(grabbed);
    EXPECT_FALSE(settledWhileHeld);
    EXPECT_EQ(result, WritingInsertionResult::inserted);
    EXPECT_EQ(fieldText(), QStringLiteral("Hi you"));
}
