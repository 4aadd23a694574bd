#include "CompanionFixture.h"

#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Support/FakeInput.h"
#include "Support/FieldWindowFixture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

namespace {

using namespace CompanionTesting;

QCoro::Task<QString> answerAtOnce(QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                                  std::chrono::milliseconds, std::stop_token)
{
    co_return QStringLiteral("to seeing you again.");
}

// The companion over field observation of the test window on the real desktop, with a model that
// answers at once and a panel that records what it is asked to show.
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
        collaborators.display = &display;
        collaborators.complete = &answerAtOnce;
        collaborators.loadState = [] { return readyState(); };
        collaborators.writer = [] { return std::optional<QString>(); };
        collaborators.isWord = [](const QString&) { return false; };
        service = std::make_unique<WritingCompanionService>(std::move(collaborators));
        service->settingsChanged();
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    KnowledgeStore store;
    SuggestionTally tally {std::nullopt};
    FakeDisplay display;
    FakeInput input;
    std::unique_ptr<WritingCompanionService> service;
};

}

TEST_F(WritingCompanionDesktopTest, TypingInAFieldShowsTheSuggestionByItsCaret)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->latestLook() && service->latestLook()->isEmpty; }, 10000))
        << "the empty field was never followed";
    ASSERT_TRUE(input.type(QStringLiteral("thanks so much and we look forward")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !display.shows.empty(); }, 15000))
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

    const auto& shown = display.shows.back();
    EXPECT_EQ(shown.text, QStringLiteral(" to seeing you again."));
    ASSERT_TRUE(service->latestLook() && service->latestLook()->caret);
    EXPECT_EQ(shown.caret, *service->latestLook()->caret);
    X11WindowCapture capture;
    const auto app = capture.frontWindow(window->processId());
    ASSERT_TRUE(app.has_value());
    EXPECT_TRUE(app->frame.contains(shown.caret.center())) << "the caret lies outside the window";
    EXPECT_EQ(service->suggestionsShown(), 1);
}
