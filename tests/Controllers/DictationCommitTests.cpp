#include "Constants/AppSignals.h"
#include "Controllers/MiniRecorderWindowController.h"
#include "FakeDictationDesktop.h"
#include "Models/ActiveApplicationContext.h"
#include "Services/AudioRecordingService.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/RecorderPanelWindow.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString fallback = QStringLiteral("The rewrite fell back.");
const QString noPermission =
    QStringLiteral("Accessibility is disabled. Copied transcription; auto-paste is unavailable.");
const QString targetNotRestored =
    QStringLiteral("Could not restore the dictation target. Text remains on the clipboard.");
const QString fieldNotFocused =
    QStringLiteral("The field dictation started in could not get focus again. Text remains on the clipboard.");
const QString clipboardTaken = QStringLiteral(
    "Another app took the clipboard before the target app pasted the dictation. The text is in History.");
const QString notAsked = QStringLiteral("The target app did not ask for the dictation after the paste keys.");
const QString keysNotSent = QStringLiteral("The paste keys could not be sent. Text remains on the clipboard.");
const QString clipboardTakenNotice =
    QStringLiteral("Another app took the clipboard before Tarvik could paste. Your dictation is in History.");

// The controller over a fake desktop, its pill on the offscreen screen.
class DictationCommitTest : public testing::Test {
protected:
    DictationCommitTest()
    {
        recorder = std::make_unique<AudioRecordingService>(std::make_unique<FakeAudioCaptureBackend>(), defaults,
                                                           folder.path());
        controller = std::make_unique<MiniRecorderWindowController>(
            defaults, *recorder,
            [this](MiniRecorderView::CommitHandler onCommit, MiniRecorderView::CancelHandler onCancel) {
                return std::make_unique<MiniRecorderView>(defaults, *recorder, transcription, std::move(onCommit),
                                                          std::move(onCancel));
            },
            fake.desktop());
        controller->setWritingCompanion(&fake.companion);
    }

    static DictationRecord record()
    {
        DictationRecord record;
        record.pasted = QStringLiteral("Hello there.");
        return record;
    }

    // Commits once the field capture has answered, and waits for correction following to be told.
    void commit(const std::optional<QString>& message, const std::optional<DictationRecord>& withRecord)
    {
        controller->pill()->onCommit()(QStringLiteral("Hello there."), message, withRecord);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                const QStringList calls = commitCalls();
                return calls.contains(QStringLiteral("unfollowed"))
                    || !calls.filter(QStringLiteral("follow:")).isEmpty();
            },
            10000))
            << fake.calls().join(QLatin1Char(' ')).toStdString();
    }

    // What the commit did, from the copy on; the services' start and end left out.
    QStringList commitCalls() const
    {
        QStringList calls = fake.calls();
        calls = calls.mid(calls.lastIndexOf(QStringLiteral("copy:Hello there.")));
        calls.removeIf(
            [](const QString& call) { return call.endsWith(QLatin1Char('+')) || call.endsWith(QLatin1Char('-')); });
        return calls;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    TranscriptionManager transcription {nullptr, nullptr, defaults};
    FakeDictationDesktop fake;
    std::unique_ptr<AudioRecordingService> recorder;
    std::unique_ptr<MiniRecorderWindowController> controller;
};

struct Route {
    const char* name;
    bool trusted = true;
    // The user moved to another app during the dictation.
    bool movedAway = false;
    // The user moved to another window of the same app.
    bool otherWindowInFront = false;
    bool fieldCaptured = true;
    FieldFocus focus = FieldFocus::held;
    WritingInsertionResult insertion = WritingInsertionResult::inserted;
    bool appComesBack = true;
    bool fieldComesBack = true;
    PasteOutcome pasteOutcome = PasteOutcome::pasted;
    bool hasRecord = true;
    QStringList expectedCalls;
    bool pasted = false;
    const QString* warning = nullptr;
    // What the notice says after the fallback when the text did not go in, where it is not the
    // clipboard's.
    const QString* unpastedNotice = nullptr;
};

// Every route: exactly one of follow or unfollowed, and one finish showing whether the text went in.
const std::vector<Route> routes {
    {.name = "no permission",
     .trusted = false,
     .expectedCalls = {"copy:Hello there.", "unfollowed", "ask"},
     .warning = &noPermission},
    {.name = "lost focus, inserted",
     .movedAway = true,
     .expectedCalls = {"copy:Hello there.", "insert:Hello there.", "follow:4242"},
     .pasted = true},
    {.name = "lost focus, inserted without a record",
     .movedAway = true,
     .hasRecord = false,
     .expectedCalls = {"copy:Hello there.", "insert:Hello there.", "unfollowed"},
     .pasted = true},
    {.name = "lost focus, uncertain",
     .movedAway = true,
     .insertion = WritingInsertionResult::uncertain,
     .expectedCalls = {"copy:Hello there.", "insert:Hello there.", "unfollowed"}},
    {.name = "lost focus, submitted",
     .movedAway = true,
     .insertion = WritingInsertionResult::submitted,
     .expectedCalls = {"copy:Hello there.", "insert:Hello there.", "unfollowed"}},
    {.name = "lost focus, app not back",
     .movedAway = true,
     .insertion = WritingInsertionResult::notAttempted,
     .appComesBack = false,
     .expectedCalls = {"copy:Hello there.", "insert:Hello there.", "activate", "unfollowed"},
     .warning = &fieldNotFocused},
    {.name = "lost focus, field not back",
     .movedAway = true,
     .insertion = WritingInsertionResult::notAttempted,
     .fieldComesBack = false,
     .expectedCalls = {"copy:Hello there.", "insert:Hello there.", "activate", "focus field", "unfollowed"},
     .warning = &fieldNotFocused},
    {.name = "lost focus, brought back and pasted",
     .movedAway = true,
     .insertion = WritingInsertionResult::notAttempted,
     .expectedCalls = {"copy:Hello there.", "insert:Hello there.", "activate", "focus field", "paste:Hello there.",
                       "follow:4242"},
     .pasted = true},
    // The window still active is not asked for again.
    {.name = "kept focus, pasted",
     .expectedCalls = {"copy:Hello there.", "paste:Hello there.", "follow:4242"},
     .pasted = true},
    {.name = "kept focus, pasted without a record",
     .hasRecord = false,
     .expectedCalls = {"copy:Hello there.", "paste:Hello there.", "unfollowed"},
     .pasted = true},
    {.name = "another window of the app in front, brought back and pasted",
     .otherWindowInFront = true,
     .expectedCalls = {"copy:Hello there.", "activate", "paste:Hello there.", "follow:4242"},
     .pasted = true},
    {.name = "focus moved inside the app",
     .focus = FieldFocus::elsewhere,
     .expectedCalls = {"copy:Hello there.", "insert:Hello there.", "follow:4242"},
     .pasted = true},
    // A busy app that cannot say where its focus is still has the field's window in front.
    {.name = "focus unanswered, pasted",
     .focus = FieldFocus::unanswered,
     .expectedCalls = {"copy:Hello there.", "paste:Hello there.", "follow:4242"},
     .pasted = true},
    {.name = "no field, app not back",
     .movedAway = true,
     .fieldCaptured = false,
     .appComesBack = false,
     .expectedCalls = {"copy:Hello there.", "activate", "unfollowed"},
     .warning = &targetNotRestored},
    {.name = "paste keys not sent",
     .pasteOutcome = PasteOutcome::keysNotPosted,
     .expectedCalls = {"copy:Hello there.", "paste:Hello there.", "unfollowed"},
     .warning = &keysNotSent},
    {.name = "another app held the clipboard as the target pasted",
     .pasteOutcome = PasteOutcome::clipboardTaken,
     .expectedCalls = {"copy:Hello there.", "paste:Hello there.", "unfollowed"},
     .warning = &clipboardTaken,
     .unpastedNotice = &clipboardTakenNotice},
    // Followed where the field shows the dictation; told as on the clipboard, where it surely is.
    {.name = "other apps took the clipboard with the dictation before the target asked",
     .pasteOutcome = PasteOutcome::unconfirmed,
     .expectedCalls = {"copy:Hello there.", "paste:Hello there.", "follow:4242"}},
    {.name = "the target never asked for the text",
     .pasteOutcome = PasteOutcome::notAsked,
     .expectedCalls = {"copy:Hello there.", "paste:Hello there.", "unfollowed"},
     .warning = &notAsked},
};
}

TEST_F(DictationCommitTest, EveryRouteFollowsOrReportsUnfollowedOnceAndFinishesOnce)
{
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        fake.setFront(FakeDictationDesktop::editorApp());
        fake.isTrusted = route.trusted;
        fake.pasteOutcome = route.pasteOutcome;
        fake.field = route.fieldCaptured
            ? std::make_shared<FakeDictationDesktop::Field>(fake, FakeDictationDesktop::editorProcess)
            : nullptr;
        if (fake.field) {
            fake.field->focusStateAnswer = route.focus;
            fake.field->insertion = route.insertion;
            fake.field->focusAnswer = route.fieldComesBack;
        }
        fake.frontAfterActivation = route.appComesBack ? std::optional(FakeDictationDesktop::editorApp())
                                                       : std::optional(FakeDictationDesktop::browserApp());
        controller->startRecording();
        ASSERT_TRUE(controller->dictationSession().isActive());
        if (route.movedAway) {
            fake.setFront(FakeDictationDesktop::browserApp());
        }
        if (route.otherWindowInFront) {
            DictationDesktop::App otherWindow = FakeDictationDesktop::editorApp();
            otherWindow.window += 1;
            fake.setFront(otherWindow);
        }
        const qsizetype before = fake.calls().size();
        QSignalSpy notices(&AppSignals::shared(), &AppSignals::recordingRefinementFallback);
        LogCapture log;

        commit(fallback, route.hasRecord ? std::optional(record()) : std::nullopt);

        EXPECT_EQ(commitCalls().join(QLatin1Char(' ')).toStdString(),
                  route.expectedCalls.join(QLatin1Char(' ')).toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.count() == 1; }, 5000));
        EXPECT_EQ(notices.at(0).at(0).toString(),
                  fallback + QLatin1Char(' ')
                      + (route.unpastedNotice ? *route.unpastedNotice
                             : route.pasted   ? QStringLiteral("Raw transcript pasted.")
                                              : QStringLiteral("Raw transcript copied to the clipboard.")));
        EXPECT_TRUE(controller->dictationSession().isActive()) << "held while the notice shows";
        if (route.warning) {
            EXPECT_TRUE(log.contains(QStringLiteral("⚠️ ") + *route.warning));
        }
        QTest::qWait(150);
        EXPECT_EQ(fake.calls().size() - before, route.expectedCalls.size()) << "nothing more happened afterwards";
        EXPECT_EQ(notices.count(), 1);
        // Ends the notice at once, as the pill's cancel handler would.
        controller->pill()->onCancel()();
        fake.log(QStringLiteral("---"));
    }
}

TEST_F(DictationCommitTest, ADictationAnotherAppsClipboardKeptOutIsShownAsNotPastedWithoutARewriteNotice)
{
    fake.pasteOutcome = PasteOutcome::clipboardTaken;
    controller->startRecording();
    QSignalSpy notices(&AppSignals::shared(), &AppSignals::recordingRefinementFallback);
    QSignalSpy noticeEnds(&AppSignals::shared(), &AppSignals::recordingRefinementFallbackEnded);

    commit(std::nullopt, record());

    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.count() == 1; }, 5000));
    EXPECT_EQ(notices.at(0).at(0).toString(), clipboardTakenNotice);
    EXPECT_TRUE(controller->dictationSession().isActive()) << "held while the notice shows";
    ASSERT_TRUE(QTest::qWaitFor([&] { return noticeEnds.count() == 1; }, 5000));
    EXPECT_FALSE(controller->dictationSession().isActive());
}

TEST_F(DictationCommitTest, StartTellsTheServicesOnceAndAsksThePillToRecordTheTarget)
{
    QSignalSpy starts(&AppSignals::shared(), &AppSignals::recordingStartRequested);
    QSignalSpy languageNoticeEnds(&AppSignals::shared(), &AppSignals::recordingLanguageFeedbackEnded);
    controller->startRecording();
    controller->startRecording();

    ASSERT_EQ(starts.count(), 1) << "a second start while dictating changes nothing";
    EXPECT_EQ(languageNoticeEnds.count(), 1);
    const auto target = starts.at(0).at(0).value<std::optional<DictationTarget>>();
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->bundleIdentifier, FakeDictationDesktop::editor);
    EXPECT_EQ(target->processIdentifier, FakeDictationDesktop::editorProcess);
    EXPECT_EQ(target->sessionID, controller->dictationSession().id());
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_FALSE(controller->panel()->ignoresMouseEvents()) << "the pill's controls work while recording";
    EXPECT_EQ(fake.calls(), (QStringList {"correction+", "style+", "companion+", "knowledge+"}));
    const std::optional<ActiveApplicationTarget> last = ActiveApplicationContext::lastDictationTarget(defaults);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->bundleIdentifier, FakeDictationDesktop::editor);

    controller->pill()->onCancel()();
    EXPECT_FALSE(controller->dictationSession().isActive());
    EXPECT_FALSE(controller->panel()->isVisible());
    EXPECT_TRUE(controller->panel()->ignoresMouseEvents());
    EXPECT_EQ(fake.calls().mid(4), (QStringList {"style-", "correction-", "companion-", "knowledge-"}));
}

TEST_F(DictationCommitTest, WithoutAFrontAppTheDictationStartsAndItsTextStaysOnTheClipboard)
{
    fake.setFront(std::nullopt);
    fake.frontAfterActivation.reset();
    QSignalSpy starts(&AppSignals::shared(), &AppSignals::recordingStartRequested);
    controller->startRecording();
    ASSERT_EQ(starts.count(), 1);
    const auto target = starts.at(0).at(0).value<std::optional<DictationTarget>>();
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->bundleIdentifier, std::nullopt);
    EXPECT_EQ(target->processIdentifier, std::nullopt);

    LogCapture log;
    commit(std::nullopt, record());
    EXPECT_EQ(commitCalls(), (QStringList {"copy:Hello there.", "unfollowed"})) << "no app to bring back";
    EXPECT_TRUE(log.contains(QStringLiteral("⚠️ ") + targetNotRestored));
    EXPECT_FALSE(controller->dictationSession().isActive()) << "no notice: back to idle at once";
}

TEST_F(DictationCommitTest, AFallbackNoticeHoldsTheSessionForItsTimeThenReturnsToIdle)
{
    controller->startRecording();
    QSignalSpy ended(&AppSignals::shared(), &AppSignals::recordingRefinementFallbackEnded);
    QSignalSpy starts(&AppSignals::shared(), &AppSignals::recordingStartRequested);
    commit(fallback, record());
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller->panel()->ignoresMouseEvents(); }, 5000));
    QElapsedTimer sinceNotice;
    sinceNotice.start();
    controller->startRecording();
    EXPECT_EQ(starts.count(), 0) << "no start during the notice";

    ASSERT_TRUE(ended.wait(10000));
    EXPECT_GE(sinceNotice.elapsed(), MiniRecorderWindowController::refinementFallbackMilliseconds - 100);
    EXPECT_FALSE(controller->dictationSession().isActive());
    EXPECT_FALSE(controller->panel()->isVisible());
    EXPECT_TRUE(fake.calls().endsWith(QStringLiteral("knowledge-")));
}

TEST_F(DictationCommitTest, ATerminalFieldIsPastedTheTerminalWay)
{
    controller->startRecording();
    DictationRecord terminal = record();
    terminal.scope.surface = InterfaceSurface::terminal;
    commit(std::nullopt, terminal);
    EXPECT_EQ(commitCalls(), (QStringList {"copy:Hello there.", "paste:terminal:Hello there.", "follow:4242"}));
}
