#include "Views/AppNavigator.h"
#include "Views/Screens/Models/ModelChoiceTabModel.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"

#include <gtest/gtest.h>

namespace {

using Purpose = ModelChoiceTabModel::Purpose;

// The learning and writing tabs over a real settings model whose connection lists the models the
// test gives.
class ModelChoiceTabModelTest : public RewritingSettingsFixture {
protected:
    void TearDown() override
    {
        tab.reset();
        RewritingSettingsFixture::TearDown();
    }

    void show(Purpose purpose, const LLMPostProcessingConfiguration& configuration,
              const std::vector<LocalLLMModel>& listed = {})
    {
        tab.reset();
        storeConfiguration(configuration);
        makeModel();
        if (!listed.empty()) {
            model->checkConnection();
            connection.answer("availableModels", listed);
        }
        tab = std::make_unique<ModelChoiceTabModel>(purpose, *model, navigator);
    }
    void storeLearning(bool usesModel, std::optional<QString> learningModel)
    {
        LearningSettings learning;
        learning.usesModel = usesModel;
        learning.learningModel = std::move(learningModel);
        learning.save(defaults);
    }
    QStringList entryTitles() const
    {
        QStringList titles;
        for (const QVariant& entry : tab->pickerEntries()) {
            titles.append(entry.toMap()[QStringLiteral("title")].toString());
        }
        return titles;
    }

    static inline const std::vector<LocalLLMModel> listed {{"gpt-a", "GPT A", {}}, {"gpt-b", "GPT B", {}}};
    static constexpr int otherEntry = 5;

    AppNavigator navigator {defaults};
    std::unique_ptr<ModelChoiceTabModel> tab;
};

}

TEST_F(ModelChoiceTabModelTest, EachTabSaysWhyItCannotChooseAndItsButtonGoesWhereThatIsFixed)
{
    struct Case {
        const char* name;
        Purpose purpose;
        LLMPostProcessingConfiguration configuration;
        bool usesModel;
        const char* message; // its beginning; "" for the controls
        const char* action;
        std::optional<SidebarItem> page; // the page the button opens
        ModelsTab modelsTab;
    };
    const Case cases[] = {
        {"learning without a model", Purpose::learning, configured(LLMProvider::openAI, "  "), false,
         "Learning uses the rewriting connection", "Set up rewriting", SidebarItem::models, ModelsTab::rewriting},
        {"rewriting off before style guides off", Purpose::learning, configured(LLMProvider::ollama, "qwen", false),
         false, "Style guides change only rewritten text", "Open Rewriting", SidebarItem::rewriting, ModelsTab::speech},
        {"style guides off", Purpose::learning, configured(LLMProvider::ollama, "qwen"), false, "Style guides are off",
         "Open Knowledge", SidebarItem::knowledge, ModelsTab::speech},
        {"learning ready", Purpose::learning, configured(LLMProvider::ollama, "qwen"), true, "", "", std::nullopt,
         ModelsTab::speech},
        {"writing without a model", Purpose::writing, configured(LLMProvider::ollama, ""), true,
         "Writing uses the rewriting connection", "Set up rewriting", SidebarItem::models, ModelsTab::rewriting},
        {"writing with rewriting off", Purpose::writing, configured(LLMProvider::ollama, "qwen", false), true, "", "",
         std::nullopt, ModelsTab::speech},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigator.setSelection(SidebarItem::models);
        navigator.setModelsTab(ModelsTab::speech);
        navigator.setKnowledgeTab(KnowledgeTab::overview);
        storeLearning(c.usesModel, {});
        show(c.purpose, c.configuration);
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(tab->unavailableMessage().left(message.size()), message) << tab->unavailableMessage().toStdString();
        EXPECT_EQ(tab->unavailableMessage().isEmpty(), message.isEmpty());
        EXPECT_EQ(tab->unavailableAction(), QString::fromUtf8(c.action));
        tab->performUnavailableAction();
        EXPECT_EQ(navigator.selection(), c.page.value_or(SidebarItem::models));
        EXPECT_EQ(navigator.modelsTab(), c.modelsTab);
        EXPECT_EQ(navigator.knowledgeTab(),
                  c.page == SidebarItem::knowledge ? KnowledgeTab::style : KnowledgeTab::overview);
    }
}

TEST_F(ModelChoiceTabModelTest, ThePickerShowsTheStoredModelAndOtherModelIDForOneNotListed)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        int chosen;
        bool showsField;
    };
    const Case cases[] = {
        {"none", std::nullopt, 0, false},
        {"a listed model", "gpt-b", 3, false},
        {"a listed model with blanks around it", " gpt-b\n", 3, false},
        {"a model no longer listed", "gpt-old", otherEntry, true},
        {"a model of spaces", "   ", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeLearning(true, c.stored);
        show(Purpose::learning, configured(LLMProvider::openAI, "gpt-a"), listed);
        EXPECT_EQ(entryTitles(),
                  QStringList({"Same as rewriting (gpt-a)", "", "GPT A", "GPT B", "", "Other model ID\u2026"}));
        EXPECT_EQ(tab->chosenEntry(), c.chosen);
        EXPECT_EQ(tab->showsModelField(), c.showsField);
        EXPECT_EQ(tab->modelText(), c.stored.value_or(QString())) << "the field holds the model as stored";
    }

    // Without listed models the ID is typed; an agent tool without a model names none.
    storeLearning(true, std::nullopt);
    show(Purpose::learning, configured(LLMProvider::claudeCode, ""));
    EXPECT_TRUE(tab->pickerEntries().isEmpty());
    EXPECT_TRUE(tab->showsModelField());
    EXPECT_EQ(tab->sameAsRewritingLabel(), "Same as rewriting");
}

TEST_F(ModelChoiceTabModelTest, OtherModelIDKeepsTheFieldWhileTheUserTypesUntilAnotherEntryIsChosen)
{
    for (const Purpose purpose : {Purpose::learning, Purpose::writing}) {
        SCOPED_TRACE(purpose == Purpose::learning ? "learning" : "writing");
        storeLearning(true, std::nullopt);
        show(purpose, configured(LLMProvider::openAI, "gpt-a"), listed);
        const auto stored = [&] {
            return purpose == Purpose::learning ? model->learning().learningModel : model->companion().model;
        };
        const auto recordWrites = [&] {
            return this->writes.value(purpose == Purpose::learning ? LearningSettings::storageKey
                                                                   : WritingCompanionSettings::storageKey);
        };

        tab->choose(otherEntry);
        EXPECT_TRUE(tab->showsModelField());
        EXPECT_EQ(tab->chosenEntry(), otherEntry);
        EXPECT_EQ(recordWrites(), 0) << "choosing Other model ID changes no setting";

        tab->setModelText(" gpt-b");
        EXPECT_EQ(stored(), " gpt-b") << "written as typed";
        EXPECT_TRUE(tab->showsModelField()) << "typing a listed model keeps the field";
        tab->setModelText("");
        EXPECT_EQ(stored(), std::nullopt);

        tab->choose(2);
        EXPECT_EQ(stored(), "gpt-a");
        EXPECT_FALSE(tab->showsModelField());
        tab->choose(otherEntry);
        tab->choose(0);
        EXPECT_EQ(stored(), std::nullopt) << "the first entry stores no model";
        EXPECT_FALSE(tab->showsModelField());
        tab->choose(1);
        EXPECT_EQ(tab->chosenEntry(), 0) << "a divider is no choice";
    }
}

TEST_F(ModelChoiceTabModelTest, TheLearningTabSetsItsReasoningAndTheWritingTabLinksToItsPages)
{
    storeLearning(true, std::nullopt);
    show(Purpose::learning, configured(LLMProvider::ollama, "qwen"));
    EXPECT_TRUE(tab->reasoningNote().startsWith("A larger model with normal reasoning"));
    tab->setReasoning("fast");
    EXPECT_EQ(model->learning().learningReasoning, LocalLLMRefinementMode::fast);
    EXPECT_EQ(tab->reasoningNote(), "Fast writes the guide sooner, but it may be less precise.");
    EXPECT_TRUE(tab->destinationNote().contains("to qwen on this computer. A new guide"))
        << tab->destinationNote().toStdString();

    show(Purpose::writing, configured(LLMProvider::openAI, "gpt-a"));
    EXPECT_FALSE(tab->showsReasoning());
    EXPECT_EQ(tab->connection(), "OpenAI, shared with rewriting");
    tab->changeConnection();
    EXPECT_EQ(navigator.modelsTab(), ModelsTab::rewriting);
    tab->openWriting();
    EXPECT_EQ(navigator.selection(), SidebarItem::writing);
}
