#include "CompanionFixture.h"

#include "Controllers/WritingSuggestionPanel.h"
#include "Support/CanvasEditorDesktopFixture.h"

namespace {

using namespace CompanionTesting;

// The real panel, remembering the screen choices it was asked to show.
class ChoicePanel : public WritingSuggestionPanel {
public:
    bool showScreenChoice(const ScreenDraftChoice& choice, const QRectF& caret, const std::optional<QString>& appName,
                          Choose choose) override
    {
        const bool shown = WritingSuggestionPanel::showScreenChoice(choice, caret, appName, std::move(choose));
        if (shown) {
            choices.push_back(choice);
        }
        return shown;
    }

    std::vector<ScreenDraftChoice> choices;
};

// The whole way of a draft into an editor that draws its text on a canvas: the draft shortcut's
// ask, field observation reading the canvas off the screen, the choice of place on the real panel
// with its key grab, a model that answers at once, and the taken draft pasted back through the
// reader. Keys come through XTest.
class ScreenDraftCompanionDesktopTest : public CanvasEditorDesktopFixture {
protected:
    void SetUp() override
    {
        CanvasEditorDesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        InputActivity::setShared(&activity);
        showCanvas();
        ASSERT_FALSE(HasFatalFailure());

        WritingCompanionService::Collaborators collaborators =
            desktopCollaborators(store, tally, knowledge, panel, reply);
        collaborators.makeObserver = [this](WritingObserver::Callbacks callbacks) {
            WritingObserver::Environment environment = WritingObserver::Environment::standard(screen);
            environment.defaults = &defaults;
            environment.watchInput = nullptr;
            environment.desktop.screenDrafts = &reader;
            environment.desktop.readingClock = &readerClock;
            environment.desktop.screenDraftConsent = [this] { return VisualWritingConsent::isGranted(defaults); };
            return CompanionFieldObserver::standard(std::move(callbacks), std::move(environment));
        };
        collaborators.screenAuthorizes = [this](const std::optional<QUuid>& consent) {
            return reader.isAuthorized(consent);
        };
        service = std::make_unique<WritingCompanionService>(std::move(collaborators));
        service->settingsChanged();
    }

    void TearDown() override
    {
        service.reset();
        InputActivity::setShared(nullptr);
        CanvasEditorDesktopFixture::TearDown();
    }

    KnowledgeStore store;
    SuggestionTally tally {std::nullopt};
    FakeKnowledge knowledge;
    ChoicePanel panel;
    QString reply = QStringLiteral("We will plant them in April.");
    std::unique_ptr<WritingCompanionService> service;
};

}

TEST_F(ScreenDraftCompanionDesktopTest, AnAskedDraftIsPlacedOnTheCanvasAndTabPastesItThere)
{
    service->draftNow(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.choices.empty(); }, readingWaitMilliseconds))
        << "no choice of place was shown";
    QStringList shownLines;
    for (const auto& line : panel.choices.front().layout.lines()) {
        shownLines.append(line.text);
    }
    EXPECT_TRUE(shownLines.contains(QStringLiteral("We can meet on Friday to talk it over")))
        << shownLines.join(u'|').toStdString();
    EXPECT_TRUE(panel.isVisible());

    input.tap(QStringLiteral("RTRN"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->shown().has_value(); }, 15000)) << "no draft was shown";
    EXPECT_EQ(service->shown()->look.textScope, WritingTextScope::screenContext);
    EXPECT_TRUE(service->shown()->look.screenPrepared);

    input.tap(QStringLiteral("TAB"));
    QStringList pasted;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            pasted += canvas.takeLines();
            return std::ranges::any_of(pasted, [](const QString& line) {
                return line.startsWith(QStringLiteral("pasted"))
                    && line.contains(QStringLiteral("plant them in April"));
            });
        },
        15000))
        << "the draft never reached the canvas: " << pasted.join(u'|').toStdString() << " problem "
        << service->suggestionProblem().value_or(QString()).toStdString() << " shown " << service->shown().has_value();
    QTest::qWait(500);
    pasted += canvas.takeLines();
    EXPECT_EQ(std::ranges::count_if(pasted, [](const QString& line) { return line.startsWith(u"pasted"); }), 1);
}
