#include "CompanionFixture.h"

#include "Controllers/WritingSuggestionPanel.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Support/HelperProcess.h"
#include "Support/InputActivityDesktopFixture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

namespace {

using namespace CompanionTesting;

const QString typedStart = QStringLiteral("thanks so much and we look forward");

// The companion over field observation of the test window's line edit on the real desktop, with
// the real input watch, the real suggestion panel with its key grab, and a model that answers at
// once; keys come through XTest. The clipboard is served by a paste helper on the real display,
// since this test program's own clipboard is offscreen.
class WritingCompanionTakingDesktopTest : public InputActivityDesktopFixture {
protected:
    void SetUp() override
    {
        InputActivityDesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        InputActivity::setShared(&activity);
        ASSERT_TRUE(AccessibilityStatus::setEnabled(true));
        ASSERT_TRUE(AtSpiFocusTracker::shared().start());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ASSERT_TRUE(paster.start(QStringLiteral(TARVIK_PASTE_HELPER), environment)) << "the paste helper did not start";
        ASSERT_TRUE(focusedField(QStringLiteral("Plain field")));

        WritingCompanionService::Collaborators collaborators =
            desktopCollaborators(store, tally, knowledge, panel, reply);
        collaborators.makeObserver = [this](WritingObserver::Callbacks callbacks) {
            WritingObserver::Environment environment = WritingObserver::Environment::standard();
            environment.defaults = &defaults;
            environment.watchInput = nullptr;
            environment.pasting = [this](InterfaceSurface surface) {
                WritingPaste::Environment live = WritingPaste::Environment::live(surface == InterfaceSurface::terminal);
                live.mayPost = [](qint64) { return true; };
                live.copy = [this](const QString& copied) {
                    return paster.command(QStringLiteral("copy ") + copied);
                };
                // The keystroke is this process's own, as Tarvik's is: the panel's grab knows it.
                live.post = [post = live.post, this] {
                    ++pastes;
                    return post();
                };
                return live;
            };
            return CompanionFieldObserver::standard(std::move(callbacks), std::move(environment));
        };
        service = std::make_unique<WritingCompanionService>(std::move(collaborators));
        service->settingsChanged();
    }

    void TearDown() override
    {
        service.reset();
        InputActivity::setShared(nullptr);
        InputActivityDesktopFixture::TearDown();
    }

    // Types the start of a message and waits for the suggestion beside it.
    void showSuggestion()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return service->latestLook() && service->latestLook()->isEmpty; }, 10000))
            << "the empty field was never followed";
        ASSERT_TRUE(input.type(typedStart));
        ASSERT_TRUE(QTest::qWaitFor([&] { return service->shown().has_value(); }, 15000)) << "no suggestion";
    }

    QString fieldText() const
    {
        const FieldPointer now = FocusedTextField::focused(window->processId());
        const std::optional<qsizetype> count = now ? now->characterCount() : std::nullopt;
        return count ? now->text(TextRange {0, *count}).value_or(QString()) : QString();
    }

    bool fieldShows(const QString& text) const
    {
        return QTest::qWaitFor([&] { return fieldText() == text; }, 10000);
    }

    SuggestionTally::Counts counts() const
    {
        SuggestionTally::Counts total;
        for (const auto& week : tally.weeks()) {
            total.add(week.counts);
        }
        return total;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    KnowledgeStore store;
    SuggestionTally tally {std::nullopt};
    FakeKnowledge knowledge;
    WritingSuggestionPanel panel;
    HelperProcess paster;
    int pastes = 0;
    QString reply = QStringLiteral("to seeing you again.");
    std::unique_ptr<WritingCompanionService> service;
};

}

TEST_F(WritingCompanionTakingDesktopTest, TabPutsTheSuggestionInTheFieldAndTheFinishedMessageCarriesIt)
{
    showSuggestion();
    const QUuid id = service->shown()->id;
    input.tap(QStringLiteral("TAB"));
    EXPECT_TRUE(fieldShows(typedStart + QStringLiteral(" to seeing you again.")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts().takenWhole == 1; }, 10000)) << "not confirmed inserted";
    EXPECT_EQ(service->suggestionProblem(), std::nullopt);
    EXPECT_EQ(pastes, 1);

    // A closed field is delivered as two readings last agreed on it; the user looks at the text a
    // moment before closing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return service->latestLook() && service->latestLook()->before.endsWith(QStringLiteral("you again.")); },
        10000));
    QTest::qWait(1500);
    ASSERT_TRUE(window->command(QStringLiteral("close")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !knowledge.messages.empty(); }, 20000)) << "no message handed on";
    const WrittenMessage& message = knowledge.messages.front();
    ASSERT_EQ(message.suggestions.size(), 1U);
    EXPECT_EQ(message.suggestions[0].id, id);
    EXPECT_EQ(message.suggestions[0].taken, QStringLiteral(" to seeing you again."));
    EXPECT_EQ(message.suggestions[0].ending(), SuggestionOutcome::Ending::taken)
        << "sent «" << message.suggestions[0].sent.value_or(QStringLiteral("none")).toStdString() << "»";
    EXPECT_EQ(message.written, typedStart);
}

TEST_F(WritingCompanionTakingDesktopTest, ControlRightTakesTheFirstSentenceAndLeavesTheRestOnThePanel)
{
    reply = QStringLiteral("to seeing you again. It has been far too long.");
    showSuggestion();
    input.key(QStringLiteral("LCTL"), true);
    input.key(QStringLiteral("RGHT"), true);
    input.key(QStringLiteral("RGHT"), false);
    input.key(QStringLiteral("LCTL"), false);
    EXPECT_TRUE(fieldShows(typedStart + QStringLiteral(" to seeing you again.")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return service->shown() && service->shown()->taken == QStringLiteral(" to seeing you again."); },
        10000));
    EXPECT_TRUE(panel.isVisible()) << "the rest left the panel";
}

TEST_F(WritingCompanionTakingDesktopTest, TypingTwoLettersOfTheSuggestionThenTabInsertsTheRest)
{
    showSuggestion();
    // The panel offers typed keys to the companion and lets them through to the app.
    ASSERT_TRUE(input.type(QStringLiteral(" to")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return service->latestLook() && service->latestLook()->before.endsWith(QStringLiteral("forward to")); },
        10000));
    ASSERT_TRUE(service->shown());
    input.tap(QStringLiteral("TAB"));
    EXPECT_TRUE(fieldShows(typedStart + QStringLiteral(" to seeing you again.")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts().takenWhole == 1; }, 10000)) << "not confirmed inserted";
}

TEST_F(WritingCompanionTakingDesktopTest, ATabHeldWhileThePasteRunsStillLandsTheTextOnce)
{
    showSuggestion();
    // The paste's Ctrl+V comes while the user still holds the Tab that took the suggestion.
    input.key(QStringLiteral("TAB"), true);
    QTest::qWait(300);
    input.key(QStringLiteral("TAB"), false);
    EXPECT_TRUE(fieldShows(typedStart + QStringLiteral(" to seeing you again.")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts().takenWhole == 1; }, 10000)) << "not confirmed inserted";
    EXPECT_EQ(pastes, 1);
}
