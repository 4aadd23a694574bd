#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

LLMPostProcessingConfiguration localModel()
{
    LLMPostProcessingConfiguration configuration;
    configuration.provider = LLMProvider::ollama;
    configuration.endpoint = defaultEndpoint(LLMProvider::ollama);
    configuration.model = QStringLiteral("qwen3.5:9b");
    configuration.isEnabled = true;
    return configuration;
}

LLMPostProcessingConfiguration cloudModel()
{
    LLMPostProcessingConfiguration configuration;
    configuration.provider = LLMProvider::anthropic;
    configuration.endpoint = defaultEndpoint(LLMProvider::anthropic);
    configuration.model = QStringLiteral("claude-haiku-4-5");
    configuration.isEnabled = true;
    configuration.isCloudConnectionVerified = true;
    return configuration;
}

const QString learnsFromEdits =
    QStringLiteral("Tarvik compares what it heard and pasted with what you kept, and learns corrections, spellings, "
                   "and style from the difference. A paste you undo teaches nothing. ");
const QString keepsNotes =
    QStringLiteral("On. The learning model reads each dictation as you finished it and keeps notes on the people, "
                   "projects, views, and wording in it. Rewriting gets the few notes each dictation needs. ");

// The Overview tab over services of its own, made with a rewriting configuration.
class KnowledgeOverviewTabModelTest : public testing::Test {
protected:
    void open(const LLMPostProcessingConfiguration& configuration = {})
    {
        tab.reset();
        services = std::make_unique<KnowledgePageServices>(std::vector<LearningSample> {}, configuration);
        tab = services->makeOverviewTab();
    }

    void setChoice(std::optional<bool> choice)
    {
        LearningSettings learning = services->rewriting.model->learning();
        learning.choice = choice;
        services->rewriting.model->setLearning(learning);
    }

    QVariantMap card(int index) const { return tab->cards().at(index).toMap(); }
    QStringList cardColumn(const char* key) const
    {
        QStringList values;
        for (const QVariant& card : tab->cards()) {
            values.append(card.toMap().value(QString::fromLatin1(key)).toString());
        }
        return values;
    }

    // `count` notes, style guides for `count` kinds of field, and `count` learned words.
    void learnOfEach(int count)
    {
        std::vector<KnowledgeEntry> notes;
        LearningState state;
        const InterfaceSurface surfaces[] = {InterfaceSurface::chat, InterfaceSurface::document};
        for (int index = 0; index < count; ++index) {
            notes.push_back(
                services->note(KnowledgeKind::person, QStringLiteral("Ada %1").arg(index), "Leads design."));
            state.guides.push_back({LearningScope(surfaces[index], QStringLiteral("en")),
                                    {QStringLiteral("Short lines.")},
                                    services->now,
                                    std::nullopt});
            state.items.push_back(services->learned(LearnedItemKind::term, QStringLiteral("ada %1").arg(index),
                                                    QStringLiteral("Ada %1").arg(index), LearnedItemStatus::active));
        }
        services->keep(std::move(notes));
        services->learning.replace(std::move(state));
    }

    EnglishInUtc english;
    std::unique_ptr<KnowledgePageServices> services;
    std::unique_ptr<KnowledgeOverviewTabModel> tab;
};

}

TEST_F(KnowledgeOverviewTabModelTest, AFirstStartShowsNothingLearnedAndLearningOffByDefault)
{
    open();
    EXPECT_EQ(cardColumn("value"), QStringList({"0", "0", "0"}));
    EXPECT_EQ(cardColumn("unit"), QStringList({"notes", "style guides", "words"}));
    EXPECT_EQ(cardColumn("tab"), QStringList({"notes", "style", "words"}));
    EXPECT_EQ(cardColumn("hint"), QStringList({"Opens the Notes tab", "Opens the Style tab", "Opens the Words tab"}));
    EXPECT_FALSE(tab->learningEnabled());
    EXPECT_EQ(tab->editsDescription(),
              "Off. Nothing new is learned and nothing learned is used. What was learned is kept.");
    EXPECT_EQ(tab->defaultDescription(), "Off by default until you choose a rewriting model.");
    EXPECT_EQ(tab->dictationDescription(), "Off while learning from your edits is off.");
    EXPECT_FALSE(tab->showsConsentSwitch());
    EXPECT_EQ(tab->typingDescription(), "Off. You can turn it on from the Writing page.");
    EXPECT_FALSE(tab->showsStatus());
    EXPECT_FALSE(tab->showsTrend());
    EXPECT_FALSE(tab->offersUseDefault());
    EXPECT_FALSE(tab->canReset());
}

TEST_F(KnowledgeOverviewTabModelTest, CardsNameTheUnitInTheSingularOnlyForOneAndGroupTheirDigits)
{
    open();
    QSignalSpy changed(tab.get(), &KnowledgeOverviewTabModel::contentsChanged);
    learnOfEach(1);
    EXPECT_GE(changed.count(), 2) << "both stores announce a change";
    EXPECT_EQ(cardColumn("value"), QStringList({"1", "1", "1"}));
    EXPECT_EQ(cardColumn("unit"), QStringList({"note", "style guide", "word"}));
    learnOfEach(2);
    EXPECT_EQ(cardColumn("value"), QStringList({"2", "2", "2"}));
    EXPECT_EQ(cardColumn("unit"), QStringList({"notes", "style guides", "words"}));

    std::vector<KnowledgeEntry> notes;
    for (int index = 0; index < 1234; ++index) {
        notes.push_back(services->note(KnowledgeKind::topic, QStringLiteral("Tea %1").arg(index), "Likes tea."));
    }
    services->keep(std::move(notes));
    EXPECT_EQ(card(0).value("value").toString(), "1,234");
}

TEST_F(KnowledgeOverviewTabModelTest, WhereTarvikLearnsFollowsTheSettings)
{
    struct Case {
        const char* what;
        LLMPostProcessingConfiguration configuration;
        std::optional<bool> choice;
        bool granted;
        QString edits;
        QString byDefault;
        QString dictation;
        bool consentSwitch;
        bool knowledgeAllowed;
    };
    const Case cases[] = {
        {"turned on by the user without a rewriting model",
         {},
         true,
         false,
         learnsFromEdits + "Everything stays on this computer.",
         "Turned on by you.",
         "Needs a rewriting model. Then Tarvik keeps notes from what you dictate, and rewriting uses them.",
         false,
         true},
        {"turned off by the user over a model", localModel(), false, false,
         "Off. Nothing new is learned and nothing learned is used. What was learned is kept.", "Turned off by you.",
         "Off while learning from your edits is off.", false, true},
        {"a choice equal to the default", localModel(), true, false,
         learnsFromEdits + "Everything stays on this computer.", "On by default because a rewriting model is selected.",
         keepsNotes + "Everything stays on this computer.", false, true},
        {"a local model by default", localModel(), std::nullopt, false,
         learnsFromEdits + "Everything stays on this computer.", "On by default because a rewriting model is selected.",
         keepsNotes + "Everything stays on this computer.", false, true},
        {"a cloud provider without the grant", cloudModel(), std::nullopt, false,
         learnsFromEdits + "Style guides wait until you let Anthropic use your notes, under What you dictate.",
         "On by default because a rewriting model is selected.",
         "Rewriting uses Anthropic, so this waits for your permission. Until then, no notes come from dictations "
         "and rewriting gets none.",
         true, false},
        {"a cloud provider with the grant", cloudModel(), std::nullopt, true,
         learnsFromEdits + "Style guides are written by Anthropic. Everything else stays on this computer.",
         "On by default because a rewriting model is selected.",
         keepsNotes + "Notes and finished dictations go to Anthropic at https://api.anthropic.com.", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.configuration);
        setChoice(c.choice);
        if (c.granted) {
            services->rewriting.model->allowKnowledge();
        }
        EXPECT_EQ(tab->editsDescription(), c.edits);
        EXPECT_EQ(tab->defaultDescription(), c.byDefault);
        EXPECT_EQ(tab->dictationDescription(), c.dictation);
        EXPECT_EQ(tab->showsConsentSwitch(), c.consentSwitch);
        EXPECT_EQ(tab->knowledgeAllowed(), c.knowledgeAllowed);
        EXPECT_EQ(tab->offersUseDefault(), c.choice.has_value());
    }
}

TEST_F(KnowledgeOverviewTabModelTest, UseDefaultForgetsAChoiceEqualToTheDefaultAndChangesNothingElse)
{
    open(localModel());
    setChoice(true);
    const QString edits = tab->editsDescription();
    QSignalSpy changed(tab.get(), &KnowledgeOverviewTabModel::settingsChanged);
    tab->useDefault();
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(tab->offersUseDefault());
    EXPECT_EQ(services->rewriting.model->learning().choice, std::nullopt);
    EXPECT_EQ(tab->defaultDescription(), "On by default because a rewriting model is selected.");
    EXPECT_EQ(tab->editsDescription(), edits);
    EXPECT_TRUE(tab->learningEnabled());

    tab->setLearningEnabled(true);
    EXPECT_EQ(services->rewriting.model->learning().choice, std::optional<bool>(true))
        << "the switch records the user's choice, even the default one";
}

TEST_F(KnowledgeOverviewTabModelTest, TheConsentSwitchAsksBeforeItGrantsAndWithdrawsAtOnce)
{
    open(cloudModel());
    EXPECT_EQ(tab->consentSwitchLabel(), "Let Anthropic use your notes");
    EXPECT_EQ(tab->consentTitle(), "Let Anthropic use your notes?");
    EXPECT_EQ(tab->consentMessage(),
              "Rewriting will send the few notes each dictation needs to Anthropic at https://api.anthropic.com. The "
              "learning model there will also read the dictations you finish, to write notes and style guides. "
              "Changing the connection withdraws this.");

    tab->setKnowledgeAllowed(true);
    EXPECT_TRUE(tab->asksConsent());
    EXPECT_FALSE(tab->knowledgeAllowed()) << "turning it on only asks";
    tab->declineKnowledge();
    EXPECT_FALSE(tab->asksConsent());
    EXPECT_EQ(services->rewriting.model->learning().knowledgeGrant, std::nullopt);

    tab->setKnowledgeAllowed(true);
    tab->allowKnowledge();
    EXPECT_FALSE(tab->asksConsent());
    EXPECT_TRUE(tab->knowledgeAllowed());

    tab->setKnowledgeAllowed(false);
    EXPECT_FALSE(tab->asksConsent());
    EXPECT_EQ(services->rewriting.model->learning().knowledgeGrant, std::nullopt) << "withdrawn without a question";
}

TEST_F(KnowledgeOverviewTabModelTest,
       TheAccessibilityNoticeShowsOnlyWhileLearningIsOnAndItsButtonSaysWhenTheSwitchDidNotTake)
{
    open();
    services->rewriting.model->setAccessibilityGranted(false);
    EXPECT_FALSE(tab->showsAccessibilityNotice()) << "learning is off";
    tab->setLearningEnabled(true);
    EXPECT_TRUE(tab->showsAccessibilityNotice());

    services->accessibilityTakes = false;
    tab->turnOnAccessibility();
    EXPECT_EQ(services->accessibilityTurnedOn, 1);
    EXPECT_TRUE(tab->showsAccessibilityNotice());
    EXPECT_EQ(tab->accessibilityFailure(),
              "Tarvik could not turn on accessibility for this desktop. Try again, or turn it on in your desktop's "
              "accessibility settings.");

    services->accessibilityTakes = true;
    tab->turnOnAccessibility();
    EXPECT_EQ(services->accessibilityTurnedOn, 2);
    EXPECT_FALSE(tab->showsAccessibilityNotice());
    EXPECT_EQ(tab->accessibilityFailure(), "");
}

TEST_F(KnowledgeOverviewTabModelTest, ResetForgetsWhatWasLearnedFromEditsOnceAndKeepsTheNotes)
{
    open();
    learnOfEach(2);
    EXPECT_TRUE(tab->canReset());
    tab->setAsksToReset(true);
    tab->setAsksToReset(false);
    EXPECT_EQ(services->rewriting.learningResets, 0) << "cancelling resets nothing";

    tab->setAsksToReset(true);
    tab->reset();
    EXPECT_EQ(services->rewriting.learningResets, 1);
    EXPECT_FALSE(tab->asksToReset());
    EXPECT_EQ(cardColumn("value"), QStringList({"2", "0", "0"}));
    EXPECT_FALSE(tab->canReset());
}

TEST_F(KnowledgeOverviewTabModelTest, TheStatusShowsOnceLearningHasSomethingToTellAndIsWordedForTheClock)
{
    open();
    EXPECT_FALSE(tab->showsStatus());
    services->learnerSettings.rewriting = localModel();
    services->learnerSettings.learning.choice = true;
    QSignalSpy changed(tab.get(), &KnowledgeOverviewTabModel::statusChanged);
    WrittenMessage message;
    message.date = services->now;
    message.written = QStringLiteral("See you at ten on Friday.");
    message.source = KnowledgeSource::dictated;
    services->learner.receive(message, std::nullopt, std::nullopt, true);
    ASSERT_EQ(services->learner.waitingCount(), 1);
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(tab->showsStatus()) << "one waiting message";
    const auto text = [](const QVariantList& lines, int index) { return lines.at(index).toMap().value("text"); };
    EXPECT_EQ(text(tab->learningLines(), 0),
              "1 finished message or dictation is waiting. Learning is due in about 45 minutes if no more messages "
              "arrive.");
    services->now = services->now.addSecs(60);
    EXPECT_EQ(text(tab->learningLines(), 0),
              "1 finished message or dictation is waiting. Learning is due in about 44 minutes if no more messages "
              "arrive.")
        << "worded against the clock as it is read, not as the tab opened";

    // Dictating holds learning back; the card says so at once.
    changed.clear();
    services->learner.dictationStarted();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(text(tab->learningLines(), 0),
              "1 finished message or dictation is waiting. Learning waits until you finish dictating.");
    services->learner.dictationEnded();

    open();
    KnowledgeBase base;
    base.lastCheck = KnowledgeCheck {services->now.addDays(-1), 0, 0, 0, 0, 0};
    services->knowledge.replace(std::move(base));
    EXPECT_TRUE(tab->showsStatus()) << "a check was made";
    EXPECT_EQ(text(tab->checkingLines(), 0),
              "Checked yesterday, but the notes did not fit the model alongside recent dictations, so there was "
              "nothing to compare.");
    EXPECT_FALSE(tab->learningLines().at(0).toMap().value("busy").toBool());
}

TEST_F(KnowledgeOverviewTabModelTest, TheTrendNeedsTwoWeeksAndGivesTheLatestMisheardFigure)
{
    open();
    LearningState state;
    const QDateTime wednesday = services->now.addSecs(-5 * 3600);
    state.stats.push_back({QUuid::createUuid(), wednesday, 50, 2, 1});
    services->learning.replace(state);
    EXPECT_FALSE(tab->showsTrend()) << "one week only";

    state.stats.push_back({QUuid::createUuid(), wednesday.addDays(-14), 40, 4, 0});
    QSignalSpy changed(tab.get(), &KnowledgeOverviewTabModel::trendChanged);
    services->learning.replace(state);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(tab->showsTrend());
    EXPECT_EQ(tab->latestFigure(), "4.0 misheard");
    const QVariantList points = tab->trendPoints();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points.at(0).toMap(), QVariantMap({{"week", 0}, {"misheard", 10.0}, {"style", 0.0}}));
    EXPECT_EQ(points.at(1).toMap(), QVariantMap({{"week", 2}, {"misheard", 4.0}, {"style", 2.0}}));
    const QVariantList marks = tab->trendMarks();
    ASSERT_EQ(marks.size(), 3) << "the week without a point keeps its mark";
    const bool startsOnSunday = QLocale::system().firstDayOfWeek() == Qt::Sunday;
    EXPECT_EQ(marks.at(0).toMap().value("label").toString(), startsOnSunday ? "Mar 1" : "Mar 2");
    EXPECT_EQ(marks.at(2).toMap().value("label").toString(), startsOnSunday ? "Mar 15" : "Mar 16");
}

TEST_F(KnowledgeOverviewTabModelTest, CardsOpenTheirTabAndOpenWritingLeavesThePage)
{
    open();
    tab->openTab(QStringLiteral("style"));
    EXPECT_EQ(services->navigator.knowledgeTab(), KnowledgeTab::style);
    tab->openWriting();
    EXPECT_EQ(services->navigator.selection(), SidebarItem::writing);
}
