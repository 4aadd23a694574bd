#include "CompanionFixture.h"

#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Services/Input/SwallowedKeys.h"
#include "Support/HelperProcess.h"
#include "Support/InputActivityDesktopFixture.h"
#include "Support/KeyGrab.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

namespace {

using namespace CompanionTesting;
using Key = WritingSuggestionPanelKey;

const QString typedStart = QStringLiteral("thanks so much and we look forward");

// The companion over field observation of the test window's line edit on the real desktop, with
// the real input watch and a model that answers at once. The panel is a fake: the test hands the
// companion the keys the panel would route to it. The clipboard is served by a paste helper on the
// real display, since this test program's own clipboard is offscreen.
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

        WritingCompanionService::Collaborators collaborators;
        collaborators.store = &store;
        collaborators.tally = &tally;
        collaborators.knowledge = &knowledge;
        collaborators.makeObserver = [this](WritingObserver::Callbacks callbacks) {
            WritingObserver::Environment environment = WritingObserver::Environment::standard();
            environment.defaults = &defaults;
            environment.watchInput = nullptr;
            environment.pasting = [this](InterfaceSurface surface) {
                WritingPaste::Environment live = WritingPaste::Environment::live(surface == InterfaceSurface::terminal);
                live.mayPost = [](qint64) { return true; };
                live.copy = [this](const QString& copied) {
                    onClipboard = copied;
                    return true;
                };
                live.post = [this] {
                    ++pastes;
                    return paster.command(QStringLiteral("paste ") + onClipboard);
                };
                return live;
            };
            return CompanionFieldObserver::standard(std::move(callbacks), std::move(environment));
        };
        collaborators.display = &display;
        collaborators.complete = [this](QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                                        std::chrono::milliseconds, std::stop_token) { return answer(reply); };
        collaborators.loadState = [] { return readyState(); };
        collaborators.writer = [] { return std::optional<QString>(); };
        collaborators.isWord = [](const QString&) { return false; };
        service = std::make_unique<WritingCompanionService>(std::move(collaborators));
        service->settingsChanged();
    }

    void TearDown() override
    {
        service.reset();
        InputActivity::setShared(nullptr);
        InputActivityDesktopFixture::TearDown();
    }

    static QCoro::Task<QString> answer(QString text) { co_return text; }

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
    FakeDisplay display;
    HelperProcess paster;
    QString onClipboard;
    int pastes = 0;
    QString reply = QStringLiteral("to seeing you again.");
    std::unique_ptr<WritingCompanionService> service;
};

}

TEST_F(WritingCompanionTakingDesktopTest, TabPutsTheSuggestionInTheFieldAndTheFinishedMessageCarriesIt)
{
    showSuggestion();
    const QUuid id = service->shown()->id;
    EXPECT_TRUE(service->handle(Key(Key::Case::accept)));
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
    EXPECT_TRUE(service->handle(Key(Key::Case::acceptSentence)));
    EXPECT_TRUE(fieldShows(typedStart + QStringLiteral(" to seeing you again.")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !display.shows.empty() && display.shows.back().text == QStringLiteral(" It has been far too long.");
        },
        10000));
    ASSERT_TRUE(service->shown());
    EXPECT_EQ(service->shown()->taken, QStringLiteral(" to seeing you again."));
}

TEST_F(WritingCompanionTakingDesktopTest, TypingTwoLettersOfTheSuggestionThenTabInsertsTheRest)
{
    showSuggestion();
    // The panel routes typed keys to the companion and lets them through to the app.
    for (const QString& character : {QStringLiteral(" "), QStringLiteral("t"), QStringLiteral("o")}) {
        EXPECT_FALSE(service->handle(Key::typed(character)));
    }
    ASSERT_TRUE(input.type(QStringLiteral(" to")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return service->latestLook() && service->latestLook()->before.endsWith(QStringLiteral("forward to")); },
        10000));
    ASSERT_TRUE(service->shown());
    EXPECT_TRUE(service->handle(Key(Key::Case::accept)));
    EXPECT_TRUE(fieldShows(typedStart + QStringLiteral(" to seeing you again.")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts().takenWhole == 1; }, 10000)) << "not confirmed inserted";
}

TEST_F(WritingCompanionTakingDesktopTest, ATabHeldWhileThePasteRunsStillLandsTheTextOnce)
{
    showSuggestion();
    const std::uint8_t tab = input.keycode(QStringLiteral("TAB"));
    const KeyGrab grab(tab);
    ASSERT_TRUE(grab.failure().isEmpty()) << grab.failure().toStdString();
    const SwallowedKeys::Combination grabbed {.keycode = tab, .modifiers = 0};
    SwallowedKeys::shared().add(grabbed);
    input.key(QStringLiteral("TAB"), true);
    ASSERT_TRUE(QTest::qWaitFor([] { return SwallowedKeys::shared().isHeld(); }, 10000));
    // The panel takes the press as it comes, and the key stays down for 300 ms.
    EXPECT_TRUE(service->handle(Key(Key::Case::accept)));
    QTest::qWait(300);
    input.key(QStringLiteral("TAB"), false);
    const bool landed = fieldShows(typedStart + QStringLiteral(" to seeing you again."));
    SwallowedKeys::shared().remove(grabbed);
    EXPECT_TRUE(landed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts().takenWhole == 1; }, 10000)) << "not confirmed inserted";
    EXPECT_EQ(pastes, 1);
}
