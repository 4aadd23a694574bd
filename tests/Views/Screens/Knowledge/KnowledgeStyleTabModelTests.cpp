#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"
#include "Services/Learning/HandBuiltStyle.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The Style tab's view model over the real learning store, style learning and rewriting settings.
class KnowledgeStyleTabModelTest : public testing::Test {
protected:
    void open(const LLMPostProcessingConfiguration& configuration, const std::vector<LearningSample>& kept = {})
    {
        tab.reset();
        services = std::make_unique<KnowledgePageServices>(kept, configuration);
        tab = services->makeStyleTab();
    }

    void TearDown() override
    {
        if (services) {
            EXPECT_TRUE(services->cancelStyleLearning());
        }
    }

    static LLMPostProcessingConfiguration local(bool enabled = true, const QString& model = QStringLiteral("llama3"))
    {
        return KnowledgePageServices::localRewriting(model, enabled);
    }

    static LLMPostProcessingConfiguration cloud()
    {
        LLMPostProcessingConfiguration configuration;
        configuration.provider = LLMProvider::anthropic;
        configuration.endpoint = defaultEndpoint(LLMProvider::anthropic);
        configuration.model = QStringLiteral("claude-haiku-4-5");
        configuration.isEnabled = true;
        configuration.isCloudConnectionVerified = true;
        return configuration;
    }

    void editLearning(const std::function<void(LearningSettings&)>& edit)
    {
        LearningSettings learning = services->rewriting.model->learning();
        edit(learning);
        services->rewriting.model->setLearning(learning);
    }

    void setTextNearTheCursor(bool on)
    {
        WritingContextSettings context = services->rewriting.model->writingContext();
        context.isEnabled = on;
        services->rewriting.model->setWritingContext(context);
    }

    std::vector<LearningSample> chatDictations() const
    {
        return KnowledgePageServices::keptDictations(chat, 6,
                                                     QDateTime(QDate(2026, 3, 18), QTime(9, 0), QTimeZone::utc()));
    }

    void keepGuide(const LearningScope& scope, const QStringList& notes)
    {
        services->learning.setGuide(notes, StyleGuideCheck {4, 12.5, 8}, scope, services->now);
    }

    QVariantMap card(const QString& scopeId) const
    {
        for (const QVariant& card : tab->scopes()) {
            if (card.toMap().value(QStringLiteral("scopeId")).toString() == scopeId) {
                return card.toMap();
            }
        }
        return {};
    }

    EnglishInUtc english;
    const LearningScope chat {InterfaceSurface::chat, QStringLiteral("en")};
    const LearningScope document {InterfaceSurface::document, QStringLiteral("en")};
    std::unique_ptr<KnowledgePageServices> services;
    std::unique_ptr<KnowledgeStyleTabModel> tab;
};

}

TEST_F(KnowledgeStyleTabModelTest, TheStyleGuideCardAsksForAModelThenForRewritingThenOffersItsControls)
{
    struct Case {
        const char* why;
        LLMPostProcessingConfiguration configuration;
        const char* state;
        std::optional<SidebarItem> fixIsOn;
    };
    const Case cases[] = {
        {"no rewriting model", local(false, QString()), "needsModel", SidebarItem::models},
        {"rewriting off", local(false), "needsRewriting", SidebarItem::rewriting},
        {"rewriting on", local(true), "controls", std::nullopt},
    };
    for (const Case& testCase : cases) {
        open(testCase.configuration);
        EXPECT_EQ(tab->styleGuideState(), testCase.state) << testCase.why;
        if (testCase.fixIsOn == SidebarItem::models) {
            tab->chooseModel();
            EXPECT_EQ(services->navigator.modelsTab(), ModelsTab::rewriting) << testCase.why;
        } else if (testCase.fixIsOn == SidebarItem::rewriting) {
            tab->openRewriting();
        }
        if (testCase.fixIsOn) {
            EXPECT_EQ(services->navigator.selection(), *testCase.fixIsOn) << testCase.why;
        }
    }
}

TEST_F(KnowledgeStyleTabModelTest, TheModelRowNamesTheLearningModelOrTheRewritingOne)
{
    struct Case {
        const char* why;
        std::optional<QString> learningModel;
        QString rewritingModel;
        const char* summary;
    };
    const Case cases[] = {
        {"a learning model, trimmed", QStringLiteral(" qwen3.5:9b \n"), QStringLiteral("llama3"), "qwen3.5:9b"},
        {"a blank learning model counts as none", QStringLiteral("  "), QStringLiteral(" llama3 "),
         "Same as rewriting (llama3)"},
        {"no model at all", std::nullopt, QString(), "Same as rewriting"},
    };
    for (const Case& testCase : cases) {
        open(local(true, testCase.rewritingModel));
        editLearning([&](LearningSettings& learning) { learning.learningModel = testCase.learningModel; });
        EXPECT_EQ(tab->learningModelSummary(), testCase.summary) << testCase.why;
    }
}

TEST_F(KnowledgeStyleTabModelTest, TheContextRowSaysWhereTheTextGoesOnceTextNearTheCursorIsOn)
{
    open(local());
    setTextNearTheCursor(false);
    EXPECT_EQ(tab->contextDescription(), "Needs text near the cursor, under Settings, Privacy.");
    EXPECT_FALSE(tab->contextAvailable());
    tab->openPrivacySettings();
    EXPECT_EQ(services->navigator.settingsTab(), SettingsTab::privacy);
    EXPECT_EQ(services->navigator.selection(), SidebarItem::settings);

    setTextNearTheCursor(true);
    EXPECT_EQ(tab->contextDescription(),
              "Shows the learning model what you were replying to, so guides can tell "
              "situations apart. The text goes to llama3 on this computer.");
    EXPECT_EQ(tab->contextConsentTitle(), "Let llama3 learn from text near the cursor?");
}

TEST_F(KnowledgeStyleTabModelTest, TurningTheContextSwitchOnOnlyAsksAndOffWithdrawsAtOnce)
{
    open(local());
    setTextNearTheCursor(true);
    QSignalSpy asked(tab.get(), &KnowledgeStyleTabModel::asksContextConsentChanged);

    tab->setContextEnabled(true);
    EXPECT_TRUE(tab->asksContextConsent());
    EXPECT_FALSE(tab->contextEnabled()) << "nothing is stored by turning it on";
    tab->declineContext();
    EXPECT_FALSE(tab->asksContextConsent());
    EXPECT_EQ(services->rewriting.model->learning().contextGrant, std::nullopt);

    tab->setContextEnabled(true);
    tab->allowContext();
    EXPECT_FALSE(tab->asksContextConsent());
    EXPECT_TRUE(tab->contextEnabled());

    tab->setContextEnabled(false);
    EXPECT_FALSE(tab->asksContextConsent()) << "withdrawing asks nothing";
    EXPECT_FALSE(tab->contextEnabled());
    EXPECT_EQ(asked.count(), 4);
}

TEST_F(KnowledgeStyleTabModelTest, TheCloudNoteShowsForACloudProviderWithRewritingOnWhateverTheModelSwitch)
{
    open(cloud());
    const QString note =
        QStringLiteral("Rewriting with Anthropic gets the style guide and spellings with each transcript.");
    EXPECT_EQ(tab->cloudNote(), note);
    tab->setUsesModel(false);
    EXPECT_FALSE(services->rewriting.model->learning().usesModel) << "the switch stores the setting";
    EXPECT_EQ(tab->cloudNote(), note);

    open(local());
    EXPECT_EQ(tab->cloudNote(), QString()) << "a local server gets nothing new";
}

TEST_F(KnowledgeStyleTabModelTest, LearnNowThatStartsNothingLeavesItsSentenceInTheRunRow)
{
    open(local());
    EXPECT_FALSE(tab->runLineIsNews());
    EXPECT_TRUE(tab->runLine().startsWith(QStringLiteral("Runs by itself while you are not dictating")));
    tab->learnNow();
    EXPECT_EQ(tab->runLine(), RewritingSettingsModel::nothingToLearnMessage);
    EXPECT_TRUE(tab->runLineIsNews());
    EXPECT_TRUE(tab->learnNowEnabled());
}

TEST_F(KnowledgeStyleTabModelTest, ARunMarksOnlyItsOwnScopeAndHoldsLearnNowBack)
{
    open(local(), chatDictations());
    keepGuide(document, {QStringLiteral("Use headings.")});
    QSignalSpy scopes(tab.get(), &KnowledgeStyleTabModel::scopesChanged);

    tab->learnNow();
    ASSERT_TRUE(tab->showsRunProgress());
    EXPECT_EQ(tab->runLine(), QString::fromUtf8("Learning style for chat and message boxes…"));
    EXPECT_FALSE(tab->learnNowEnabled());
    tab->learnNow();
    EXPECT_EQ(services->rewriting.model->learnNowMessage(), std::nullopt) << "a second request says nothing";
    EXPECT_GE(scopes.count(), 1);
    EXPECT_TRUE(card(chat.id()).value(QStringLiteral("isLearning")).toBool());
    EXPECT_FALSE(card(document.id()).value(QStringLiteral("isLearning")).toBool());

    ASSERT_TRUE(services->cancelStyleLearning());
    EXPECT_FALSE(tab->showsRunProgress());
    EXPECT_TRUE(tab->learnNowEnabled());
    EXPECT_FALSE(card(chat.id()).value(QStringLiteral("isLearning")).toBool());
}

TEST_F(KnowledgeStyleTabModelTest, ACardShowsItsScopesLearningAndForgettingItTakesItAway)
{
    std::vector<LearningSample> kept = chatDictations();
    // The store drops a context by the wall clock once it expires.
    kept[0].context = SampleContext(QStringLiteral("Lunch?"), QString(), QString(), std::nullopt,
                                    QDateTime::currentDateTimeUtc().addDays(14));
    open(local(), kept);
    keepGuide(chat, {QStringLiteral("Keep replies short.")});
    LearningState state = services->learning.state();
    StyleProfile profile(chat, services->now);
    TraitEstimate fullStop(services->now);
    fullStop.present = 5;
    profile.traits[toRaw(StyleTrait::finalPeriod)] = fullStop;
    TraitEstimate bullets(services->now);
    bullets.absent = 0.5;
    profile.traits[toRaw(StyleTrait::bulletLists)] = bullets;
    state.profiles.push_back(profile);
    services->learning.replace(state);

    const QVariantMap shown = card(chat.id());
    EXPECT_EQ(shown.value(QStringLiteral("title")).toString(), "Chat and message boxes");
    EXPECT_EQ(shown.value(QStringLiteral("language")).toString(), "English");
    const QVariantList habits = shown.value(QStringLiteral("habits")).toList();
    ASSERT_EQ(habits.size(), 1) << "evidence below 1 shows no row";
    EXPECT_EQ(habits[0].toMap().value(QStringLiteral("description")).toString(),
              QString::fromUtf8("86% of the time · applied automatically"));
    EXPECT_EQ(shown.value(QStringLiteral("guideNotes")).toStringList(), QStringList({"Keep replies short."}));
    EXPECT_TRUE(shown.value(QStringLiteral("storage"))
                    .toString()
                    .startsWith(QStringLiteral(
                        "6 finished dictations kept for learning, 6 not yet learned from. 1 includes text near the "
                        "cursor")))
        << shown.value(QStringLiteral("storage")).toString().toStdString();

    tab->forgetScope(chat.id());
    EXPECT_TRUE(card(chat.id()).isEmpty());
    EXPECT_EQ(services->learning.state().guide(chat), std::nullopt);
    EXPECT_TRUE(services->learning.samples(chat).empty());
}

TEST_F(KnowledgeStyleTabModelTest, TheCountedHabitsComeBackWithTheirSwitchesCleared)
{
    using namespace HandBuiltStyle;
    open(local());
    EXPECT_EQ(tab->habitsSection(), nullptr);
    LearningState state;
    state.measured = style({level(all)});
    services->learning.replace(state);
    ASSERT_NE(tab->habitsSection(), nullptr);
    tab->habitsSection()->setShowsEveryone(true);
    tab->habitsSection()->setConfirmsForgetAll(true);

    tab->habitsSection()->forgetAll();
    EXPECT_EQ(tab->habitsSection(), nullptr);
    services->learning.replace(state);
    ASSERT_NE(tab->habitsSection(), nullptr);
    EXPECT_FALSE(tab->habitsSection()->showsEveryone());
    EXPECT_FALSE(tab->habitsSection()->confirmsForgetAll());
}
