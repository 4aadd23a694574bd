#include "CompanionFixture.h"

#include "Controllers/WritingSuggestionPanel.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Platform/X11/X11ShortcutRegistrar.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Platform/X11/XTestKeyboard.h"
#include "Support/FakeInput.h"
#include "Support/FieldWindowFixture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/OverlayWindow.h"

namespace {

using namespace CompanionTesting;

QCoro::Task<QString> answerAtOnce(QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                                  std::chrono::milliseconds, std::stop_token)
{
    co_return QStringLiteral("to seeing you again.");
}

// The companion over field observation of the test window on the real desktop, with a model that
// answers at once and the real suggestion panel.
class WritingCompanionDesktopTest : public FieldWindowFixture {
protected:
    void SetUp() override
    {
        FieldWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(AccessibilityStatus::setEnabled(true));
        ASSERT_TRUE(AtSpiFocusTracker::shared().start());
        ASSERT_TRUE(becomesFront(window->processId()));
        ASSERT_TRUE(focusedField(QStringLiteral("Plain field")));

        WritingCompanionService::Collaborators collaborators;
        collaborators.store = &store;
        collaborators.tally = &tally;
        collaborators.makeObserver = [this](WritingObserver::Callbacks callbacks) {
            WritingObserver::Environment environment = WritingObserver::Environment::standard();
            environment.defaults = &defaults;
            // Nothing is pasted here, so keys and clicks need no watching.
            environment.watchInput = nullptr;
            return CompanionFieldObserver::standard(std::move(callbacks), std::move(environment));
        };
        collaborators.display = &panel;
        collaborators.complete = &answerAtOnce;
        collaborators.loadState = [this] {
            WritingCompanionService::State state = readyState();
            state.companion.suggests = suggests;
            return state;
        };
        collaborators.writer = [] { return std::optional<QString>(); };
        collaborators.isWord = [](const QString&) { return false; };
        collaborators.notices = &notices;
        collaborators.shortcuts = &shortcuts;
        collaborators.beep = [this] { ++beeps; };
        collaborators.prepareFrontApp = [] {};
        service = std::make_unique<WritingCompanionService>(std::move(collaborators));
        service->settingsChanged();
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    KnowledgeStore store;
    SuggestionTally tally {std::nullopt};
    WritingSuggestionPanel panel;
    FakeInput input;
    X11ShortcutRegistrar shortcuts {defaults,
                                    {{QStringLiteral("writingDraftShortcut"), QStringLiteral("Ctrl+Alt+Tab")}}};
    FakeNotices notices;
    bool suggests = true;
    int beeps = 0;
    std::unique_ptr<WritingCompanionService> service;
};

}

TEST_F(WritingCompanionDesktopTest, TypingInAFieldShowsTheSuggestionByItsCaret)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->latestLook() && service->latestLook()->isEmpty; }, 10000))
        << "the empty field was never followed";
    const QString typed = QStringLiteral("thanks so much and we look forward");
    ASSERT_TRUE(input.type(typed));
    const FieldPointer field = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(field) << "the field lost the focus";
    ASSERT_EQ(awaitText(*field, typed), typed) << "the typed keys never all reached the field";
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible(); }, 15000))
        << "no suggestion; last reading before the caret: «"
        << (service->latestLook() ? service->latestLook()->before.toStdString() : std::string("none")) << "» "
        << (service->latestLook() ? QStringLiteral("caret %1 idle %2 typed %3 surface %4 after «%5» kind %6")
                                        .arg(service->latestLook()->caret.has_value())
                                        .arg(service->latestLook()->idle)
                                        .arg(service->latestLook()->hasTyped)
                                        .arg(toRaw(service->latestLook()->surface))
                                        .arg(service->latestLook()->after)
                                        .arg(WritingSuggestions::kind(*service->latestLook(), false).has_value())
                                        .toStdString()
                                  : std::string());

    ASSERT_TRUE(service->latestLook() && service->latestLook()->caret);
    const QRectF caret = *service->latestLook()->caret;
    X11WindowCapture capture;
    const auto app = capture.frontWindow(window->processId());
    ASSERT_TRUE(app.has_value());
    EXPECT_TRUE(app->frame.contains(caret.center())) << "the caret lies outside the window";
    ASSERT_NE(panel.window(), nullptr);
    const QRect frame = panel.window()->geometry();
    // Beside the caret: reaching over it (pushed left only by the screen's edge), just below or
    // above its line.
    EXPECT_TRUE(frame.left() <= caret.left() && frame.right() >= caret.left())
        << "panel from x " << frame.left() << " to " << frame.right() << " for a caret at x " << caret.left();
    EXPECT_TRUE(std::abs(frame.top() - caret.bottom()) < 24 || std::abs(frame.bottom() - caret.top()) < 24)
        << "panel at y " << frame.top() << " for a caret at y " << caret.top();
    EXPECT_EQ(becomesFront(window->processId()), true) << "the panel took the focus";
    EXPECT_EQ(service->suggestionsShown(), 1);
}

TEST_F(WritingCompanionDesktopTest, TheDraftShortcutAsksForADraftWithoutReachingTheField)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->latestLook() && service->latestLook()->isEmpty; }, 10000))
        << "the field was never followed";
    ASSERT_TRUE(shortcuts.isRegistered(QStringLiteral("writingDraftShortcut")));
    XTestKeyboard keyboard;
    ASSERT_TRUE(keyboard.pressChord({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_Tab}));
    // An empty single-line field has no draft, and says so.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.shown.empty(); }, 15000)) << "no draft asked; beeps " << beeps;
    EXPECT_EQ(notices.shown[0].reason.kind(), NoDraftReason::Case::emptySingleLine);
    ASSERT_TRUE(service->latestLook());
    EXPECT_TRUE(service->latestLook()->isEmpty) << "the shortcut's Tab reached the field";
}

TEST_F(WritingCompanionDesktopTest, TheDraftShortcutWritesADraftByTheCaretOfAnEmptyMultiLineField)
{
    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    ASSERT_TRUE(focusedField(QStringLiteral("Multi field")));
    // The asked draft reads the focused field afresh.
    QTest::qWait(500);
    XTestKeyboard keyboard;
    ASSERT_TRUE(keyboard.pressChord({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_Tab}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible() && service->shown(); }, 15000))
        << "no draft; beeps " << beeps << ", notices " << notices.shown.size();
    ASSERT_NE(panel.window(), nullptr);
    const QRect frame = panel.window()->geometry();
    const QRectF caret = service->shown()->caret;
    EXPECT_TRUE(frame.left() <= caret.left() && frame.right() >= caret.left());
    EXPECT_TRUE(std::abs(frame.top() - caret.bottom()) < 24 || std::abs(frame.bottom() - caret.top()) < 24);
    ASSERT_TRUE(service->latestLook());
    EXPECT_EQ(service->latestLook()->surface, InterfaceSurface::document);
    EXPECT_TRUE(service->latestLook()->isEmpty) << "the shortcut's Tab reached the field";
}

TEST_F(WritingCompanionDesktopTest, WithSuggestionsOffTheDraftShortcutIsLeftToOtherPrograms)
{
    suggests = false;
    service->settingsChanged();
    EXPECT_FALSE(shortcuts.isRegistered(QStringLiteral("writingDraftShortcut")));
    X11ShortcutGrab other;
    EXPECT_TRUE(other.grab(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Tab)));
}
