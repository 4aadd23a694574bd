#include "Constants/AppSignals.h"
#include "Models/WritingContextSettings.h"
#include "Services/Fields/TextFieldStub.h"
#include "Services/Learning/CorrectionObserver.h"
#include "Services/Learning/FakeTimeline.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr qint64 editorProcess = 42;
constexpr qint64 ownProcess = 4242;
const QString editorIdentity = QStringLiteral("org.example.editor");

// A field of the fake app; tests change it between looks, while the observer's queue is idle.
class AppField : public TextFieldStub {
public:
    InterfaceSurface kind = InterfaceSurface::document;
    bool gone = false;

    bool isGone() const override { return gone; }
    InterfaceSurface surface(const std::optional<QString>&) const override { return kind; }

    // The user (or a paste) puts text at the caret.
    void type(const QString& text, qsizetype at)
    {
        content.insert(at, text);
        selection = TextRange {at + text.size(), 0};
    }

    void setText(const QString& text)
    {
        content = text;
        selection = TextRange {text.size(), 0};
    }
};

using AppFieldPointer = std::shared_ptr<AppField>;

DictationRecord dictation(const QString& pasted, InterfaceSurface surface = InterfaceSurface::document,
                          std::optional<QUuid> historyID = std::nullopt)
{
    DictationRecord record;
    record.pasted = pasted;
    record.transcript = pasted;
    record.engineText = pasted;
    record.scope.surface = surface;
    record.scope.language = QStringLiteral("en");
    record.bundleIdentifier = editorIdentity;
    record.historyID = historyID;
    return record;
}

class CorrectionObserverTest : public testing::Test {
protected:
    void SetUp() override
    {
        CorrectionObserver::Environment environment {
            .frontProcess = [this] { return front; },
            .focusedField = [this](qint64 process, bool) -> WritingFieldPointer {
                const auto found = focused.find(process);
                return found == focused.end() ? nullptr : found->second;
            },
            .place = [this](const WritingField& field) -> std::optional<CorrectionPlace> {
                const auto found = places.find(&field);
                return found == places.end() ? std::nullopt : std::optional(found->second);
            },
            .isTrusted = [] { return true; },
            .ownProcess = ownProcess,
            .input = [] { return nullptr; },
            .defaults = &defaults,
            .now = [this] { return time.now(); },
            .after = [this](SerialQueue& queue, double seconds,
                            std::function<void()> task) { return time.after(queue, seconds, std::move(task)); },
        };
        observer = std::make_unique<CorrectionObserver>(
            [this](const DictationRecord& record, const QString& finalText, const LearningObservation&) {
                events.push_back(QStringLiteral("deliver %1: %2").arg(record.pasted, finalText));
            },
            [this](const DictationRecord& record, DictationFollowing reason) {
                events.push_back(QStringLiteral("report %1: %2").arg(record.pasted, toRaw(reason)));
            },
            environment);
    }

    // A field of the app in front holding `text`, focused, with the caret at its end.
    AppFieldPointer focus(const QString& text, qint64 process = editorProcess)
    {
        auto field = std::make_shared<AppField>();
        field->setText(text);
        focused[process] = field;
        return field;
    }

    // The paste lands, then the observer is told.
    void paste(AppField& field, const DictationRecord& record, qsizetype at, qint64 process = editorProcess)
    {
        field.type(record.pasted, at);
        observer->begin(record, process);
        settle();
    }

    void advance(double seconds)
    {
        time.advance(seconds);
        settle();
    }

    void settle()
    {
        observer->waitForQueuedWork();
        QCoreApplication::sendPostedEvents();
    }

    std::vector<CorrectionObserver::SessionSummary> sessions() { return observer->sessionSummaries(); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    FakeTimeline time;
    std::optional<qint64> front = editorProcess;
    std::map<qint64, WritingFieldPointer> focused;
    std::map<const WritingField*, CorrectionPlace> places;
    QStringList events;
    std::unique_ptr<CorrectionObserver> observer;
};

const QString firstWords = QStringLiteral("please send the quarterly report to the whole team");
const QString secondWords = QStringLiteral("red green blue yellow orange purple");

}

TEST_F(CorrectionObserverTest, AnEditedChatMessageIsReportedSentThenLearnedFrom)
{
    const AppFieldPointer field = focus(QStringLiteral("Hi all, "));
    const DictationRecord record = dictation(firstWords, InterfaceSurface::chat);
    paste(*field, record, field->content.size());
    EXPECT_TRUE(sessions().front().isLooking);

    advance(0.35);
    ASSERT_EQ(sessions().size(), 1u);
    EXPECT_FALSE(sessions().front().isLooking);

    // Without watched input a reading settles only when the same text is read twice.
    field->setText(QStringLiteral("Hi all, please send the quarterly report to the entire team"));
    advance(0.8);
    advance(0.8);
    field->setText(QString());
    advance(0.8);

    EXPECT_EQ(events,
              QStringList(
                  {QStringLiteral("report %1: sent").arg(firstWords),
                   QStringLiteral("deliver %1: please send the quarterly report to the entire team").arg(firstWords)}));
    EXPECT_TRUE(sessions().empty());
}

TEST_F(CorrectionObserverTest, AnEmptiedFieldEndsItsSpanAsSentWithWhatItsKindKeeps)
{
    const struct {
        const char* name;
        InterfaceSurface surface;
        bool isEdited;
        bool delivers;
    } cases[] {
        {"chat, untouched", InterfaceSurface::chat, false, true},
        {"document, untouched", InterfaceSurface::document, false, false},
        {"document, edited", InterfaceSurface::document, true, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        events.clear();
        const AppFieldPointer field = focus(QString());
        paste(*field, dictation(firstWords, testCase.surface), 0);
        advance(0.35);
        if (testCase.isEdited) {
            field->setText(QStringLiteral("please send the report to the whole team"));
        }
        advance(0.8);
        advance(0.8);
        field->setText(QString());
        advance(0.8);

        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.first(), QStringLiteral("report %1: sent").arg(firstWords));
        EXPECT_EQ(events.size(), testCase.delivers ? 2 : 1);
    }
}

TEST_F(CorrectionObserverTest, APausedSessionWaitsWhileItsAppStillLooksForAPaste)
{
    const AppFieldPointer first = focus(QString());
    paste(*first, dictation(firstWords), 0);
    advance(0.35);

    observer->dictationStarted();
    settle();
    EXPECT_TRUE(sessions().front().isPaused);
    const int readsWhilePaused = first->textReads;
    advance(5);
    EXPECT_EQ(first->textReads, readsWhilePaused);

    // The next dictation goes into another field of the same app and is looked for.
    const AppFieldPointer second = focus(QStringLiteral("Subject: "));
    paste(*second, dictation(secondWords), second->content.size());
    observer->dictationEnded();
    settle();
    EXPECT_TRUE(sessions().front().isPaused);

    advance(0.35);
    const std::vector<CorrectionObserver::SessionSummary> resumed = sessions();
    ASSERT_EQ(resumed.size(), 2u);
    EXPECT_FALSE(resumed.at(0).isPaused);
    EXPECT_FALSE(resumed.at(1).isLooking);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CorrectionObserverTest, AStartingDictationDropsAPasteStillLookedForWithoutAReport)
{
    focus(QStringLiteral("nothing of it here"));
    observer->begin(dictation(firstWords), editorProcess);
    observer->dictationStarted();
    settle();
    advance(10);

    EXPECT_TRUE(sessions().empty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CorrectionObserverTest, APasteInsideAnOlderSpanClosesItAndOneBeforeItMovesIt)
{
    const AppFieldPointer field = focus(QString());
    const DictationRecord older = dictation(firstWords);
    paste(*field, older, 0);
    advance(0.35);
    advance(0.8);
    advance(0.8);

    // Before the older span: it moves along and stays followed in the one merged session.
    const DictationRecord before = dictation(secondWords + QLatin1Char(' '));
    paste(*field, before, 0);
    advance(0.35);
    ASSERT_EQ(sessions().size(), 1u);
    EXPECT_EQ(sessions().front().spans, 2);
    EXPECT_TRUE(events.isEmpty());

    // Inside it: it can no longer be followed, and ends with what it had settled on.
    const DictationRecord inside = dictation(QStringLiteral("alpha bravo charlie delta echo "));
    paste(*field, inside, field->content.indexOf(QStringLiteral("quarterly")));
    advance(0.35);

    EXPECT_EQ(events,
              QStringList({QStringLiteral("report %1: anotherPaste").arg(firstWords),
                           QStringLiteral("deliver %1: %1").arg(firstWords)}));
    EXPECT_EQ(sessions().front().spans, 2);
}

TEST_F(CorrectionObserverTest, APasteNotFoundInEightLooksIsReportedAndDropsWhatItsFieldFollowed)
{
    const AppFieldPointer field = focus(QString());
    paste(*field, dictation(firstWords), 0);
    advance(0.35);

    // Pasted text that never shows up in the field.
    observer->begin(dictation(secondWords), editorProcess);
    settle();
    advance(0.35 + 6 * 0.4);
    EXPECT_TRUE(events.isEmpty());
    advance(0.4);

    EXPECT_EQ(events,
              QStringList({QStringLiteral("report %1: notFound").arg(secondWords),
                           QStringLiteral("report %1: anotherPaste").arg(firstWords),
                           QStringLiteral("deliver %1: %1").arg(firstWords)}));
    EXPECT_TRUE(sessions().empty());
}

TEST_F(CorrectionObserverTest, LooksWaitForTheAppToComeToTheFrontAndStopAfterTenMinutes)
{
    const AppFieldPointer field = focus(QString());
    paste(*field, dictation(firstWords), 0);
    advance(0.35);
    advance(0.8);
    advance(0.8);

    front = 99;
    const int readsBefore = field->textReads;
    advance(590);
    EXPECT_EQ(field->textReads, readsBefore);
    EXPECT_TRUE(events.isEmpty());
    advance(10);

    EXPECT_EQ(events,
              QStringList({QStringLiteral("report %1: timeLimit").arg(firstWords),
                           QStringLiteral("deliver %1: %1").arg(firstWords)}));
}

TEST_F(CorrectionObserverTest, APasteLookedForInTheBackgroundIsDroppedSilentlyAfterTenMinutes)
{
    const AppFieldPointer field = focus(QString());
    front = 99;
    paste(*field, dictation(firstWords), 0);
    advance(601);

    EXPECT_TRUE(sessions().empty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CorrectionObserverTest, ANinthFollowedFieldClosesTheOldest)
{
    for (qint64 process = 1; process <= 9; ++process) {
        front = process;
        const AppFieldPointer field = focus(QString(), process);
        paste(*field, dictation(QStringLiteral("%1 %2").arg(firstWords).arg(process)), 0, process);
        advance(0.35);
    }

    EXPECT_EQ(events, QStringList({QStringLiteral("report %1 1: tooManyFields").arg(firstWords)}));
    const std::vector<CorrectionObserver::SessionSummary> left = sessions();
    ASSERT_EQ(left.size(), 8u);
    EXPECT_EQ(left.front().pid, 2);
    EXPECT_EQ(left.back().pid, 9);
}

TEST_F(CorrectionObserverTest, AFieldReplacedAtTheSamePlaceIsFollowedOn)
{
    const AtSpiObject window {QStringLiteral(":1.5"), QStringLiteral("/window")};
    const AppFieldPointer field = focus(QString());
    places[field.get()] = CorrectionPlace {window, QRectF(10, 10, 400, 80), QStringLiteral("AXTextArea")};
    paste(*field, dictation(firstWords), 0);
    advance(0.35);

    // The web app makes its editor again, a little wider, with the edited text.
    field->gone = true;
    const AppFieldPointer replacement = focus(QStringLiteral("please send the quarterly report to the entire team"));
    places[replacement.get()] = CorrectionPlace {window, QRectF(10, 12, 420, 80), QStringLiteral("AXTextArea")};
    advance(0.8);
    advance(0.8);
    EXPECT_TRUE(events.isEmpty());

    replacement->setText(QString());
    advance(0.8);
    EXPECT_EQ(events,
              QStringList(
                  {QStringLiteral("report %1: sent").arg(firstWords),
                   QStringLiteral("deliver %1: please send the quarterly report to the entire team").arg(firstWords)}));
}

TEST_F(CorrectionObserverTest, AFieldThatIsGoneEndsItsSpansAndAnotherFieldOnlyPausesReading)
{
    const AppFieldPointer field = focus(QString());
    paste(*field, dictation(firstWords), 0);
    advance(0.35);
    advance(1.6);

    focus(QStringLiteral("search"));
    advance(10);
    EXPECT_TRUE(events.isEmpty());

    field->gone = true;
    advance(2);
    EXPECT_EQ(events,
              QStringList({QStringLiteral("report %1: fieldClosed").arg(firstWords),
                           QStringLiteral("deliver %1: %1").arg(firstWords)}));
}

TEST_F(CorrectionObserverTest, RemovingAHistoryEntryDropsOnlyItsSpan)
{
    const QUuid keptID = QUuid::createUuid();
    const QUuid removedID = QUuid::createUuid();
    const AppFieldPointer field = focus(QString());
    paste(*field, dictation(firstWords, InterfaceSurface::document, removedID), 0);
    advance(0.35);
    paste(*field, dictation(QLatin1Char(' ') + secondWords, InterfaceSurface::document, keptID), field->content.size());
    advance(0.35);
    ASSERT_EQ(sessions().front().spans, 2);

    emit AppSignals::shared().historyItemsRemoved({removedID});
    settle();
    EXPECT_EQ(sessions().front().spans, 1);

    bool isFinished = false;
    observer->finishBeforeTermination([&] { isFinished = true; });
    settle();
    EXPECT_TRUE(isFinished);
    EXPECT_EQ(events, QStringList({QStringLiteral("deliver  %1: %1").arg(secondWords)}));
}

TEST_F(CorrectionObserverTest, DiscardingDropsEverythingWithoutReadingOrReporting)
{
    const AppFieldPointer field = focus(QString());
    paste(*field, dictation(firstWords), 0);
    advance(0.35);

    observer->discard();
    settle();
    const int readsBefore = field->textReads;
    advance(5);

    EXPECT_TRUE(sessions().empty());
    EXPECT_EQ(field->textReads, readsBefore);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CorrectionObserverTest, QuittingDeliversWhatWasKeptWithoutReports)
{
    const AppFieldPointer field = focus(QString());
    paste(*field, dictation(firstWords), 0);
    advance(0.35);

    // Found in the background app, then never read again.
    const AppFieldPointer background = focus(QString(), 5);
    front = 5;
    paste(*background, dictation(secondWords), 0, 5);
    advance(0.35);

    // The last reading before the next dictation settles the edit; both sessions stay paused.
    front = editorProcess;
    field->setText(QStringLiteral("please send the report to the whole team"));
    observer->dictationStarted();
    settle();

    int completions = 0;
    observer->finishBeforeTermination([&] { ++completions; });
    settle();
    advance(5);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(events,
              QStringList({QStringLiteral("deliver %1: please send the report to the whole team").arg(firstWords)}));
    EXPECT_TRUE(sessions().empty());
}

TEST_F(CorrectionObserverTest, QuittingWithNothingFollowedStillCompletes)
{
    bool isFinished = false;
    observer->finishBeforeTermination([&] { isFinished = true; });
    settle();
    EXPECT_TRUE(isFinished);
}

TEST_F(CorrectionObserverTest, NothingIsFollowedForItselfAnExcludedAppOrBlankText)
{
    WritingContextSettings settings;
    settings.excludedBundleIdentifiers = {QStringLiteral("ORG.EXAMPLE.EDITOR")};
    const struct {
        const char* name;
        DictationRecord record;
        qint64 process;
    } cases[] {
        {"own process", dictation(firstWords), ownProcess},
        {"blank", dictation(QStringLiteral(" \n\t ")), editorProcess},
        {"excluded", dictation(firstWords), editorProcess},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        if (std::string_view(testCase.name) == "excluded") {
            settings.save(defaults);
        }
        observer->begin(testCase.record, testCase.process);
        settle();
        EXPECT_TRUE(sessions().empty());
    }
}

TEST_F(CorrectionObserverTest, AnAppExcludedWhileFollowedTeachesNothing)
{
    const AppFieldPointer field = focus(QString());
    paste(*field, dictation(firstWords), 0);
    advance(0.35);
    advance(1.6);

    WritingContextSettings settings;
    settings.excludedBundleIdentifiers = {editorIdentity};
    settings.save(defaults);
    advance(0.8);

    EXPECT_TRUE(sessions().empty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CorrectionObserverTest, AnUnfollowedDeliveryClosesEveryFollowedSpan)
{
    const AppFieldPointer field = focus(QString());
    paste(*field, dictation(firstWords), 0);
    advance(0.35);

    observer->dictationDeliveredUnfollowed();
    settle();

    // Never read twice, so nothing settled and nothing is learned.
    EXPECT_EQ(events, QStringList({QStringLiteral("report %1: anotherPaste").arg(firstWords)}));
    EXPECT_TRUE(sessions().empty());
}

TEST(CorrectionFollowingRulesTest, AReadingWaitsForAPauseInTypingButNotForLong)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const auto before = [&](double seconds) { return now.addMSecs(-qint64(seconds * 1000)); };
    const struct {
        const char* name;
        bool watches;
        double sinceKey;
        double sinceRead;
        double keyAtRead; // seconds before now
        std::optional<double> wait;
    } cases[] {
        {"input not watched", false, 0.01, 0.01, 0.01, std::nullopt},
        {"key 0.05 s ago", true, 0.05, 0.5, 1, 0.07},
        {"keys keep coming, 2 s since the reading", true, 0.05, 2, 3, std::nullopt},
        {"key 0.15 s ago, not read yet", true, 0.15, 0.5, 1, std::nullopt},
        {"key 0.15 s ago, already read", true, 0.15, 0.1, 0.15, 0.12},
        {"nothing typed, read 0.3 s ago", true, 5, 0.3, 5, 0.15},
        {"nothing typed, read 0.7 s ago", true, 5, 0.7, 5, 0.1},
        {"nothing typed, read 0.8 s ago", true, 5, 0.8, 5, std::nullopt},
        {"typed since the reading", true, 1, 0.3, 2, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::optional<double> wait = CorrectionObserver::readingDelay(
            now, testCase.watches, before(testCase.sinceKey), before(testCase.sinceRead), before(testCase.keyAtRead));
        ASSERT_EQ(wait.has_value(), testCase.wait.has_value());
        if (wait) {
            EXPECT_NEAR(*wait, *testCase.wait, 1e-6);
        }
    }
    EXPECT_TRUE(CorrectionObserver::hasTimedOut(before(600), now));
    EXPECT_FALSE(CorrectionObserver::hasTimedOut(before(599.9), now));
    EXPECT_TRUE(CorrectionObserver::mayReadTarget(4, 4, true));
    EXPECT_FALSE(CorrectionObserver::mayReadTarget(4, std::nullopt, true));
    EXPECT_FALSE(CorrectionObserver::mayReadTarget(4, 4, false));
}
