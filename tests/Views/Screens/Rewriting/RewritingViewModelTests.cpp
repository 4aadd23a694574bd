#include "Models/ActiveApplicationContext.h"
#include "Utilities/SmartTrailingPunctuation.h"
#include "Utilities/TranscriptCleanup.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"
#include "Views/Screens/Rewriting/RewritingViewModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The Rewriting page's view model over a settings model on real stores in a temporary folder
// (see RewritingSettingsFixture), the same defaults store, and a navigator of its own.
class RewritingViewModelTest : public RewritingSettingsFixture {
protected:
    void open()
    {
        viewModel.reset();
        makeModel();
        viewModel = std::make_unique<RewritingViewModel>(RewritingViewModel::Collaborators {
            .settings = *model,
            .promptHistory = history,
            .defaults = defaults,
            .navigator = navigator,
        });
    }

    static LLMAppPromptRule rule(const QString& bundleIdentifier, const QString& name, const QString& prompt)
    {
        LLMAppPromptRule made;
        made.bundleIdentifier = bundleIdentifier;
        made.applicationName = name;
        made.prompt = prompt;
        return made;
    }
    void storeRules(const std::vector<LLMAppPromptRule>& rules)
    {
        LLMPostProcessingConfiguration configuration = configured(LLMProvider::ollama);
        configuration.appRules = rules;
        storeConfiguration(configuration);
    }
    QString ruleId(size_t index) const
    {
        return model->configuration().appRules.at(index).id.toString(QUuid::WithoutBraces);
    }
    void dictateInto(const QString& bundleIdentifier, const QString& name)
    {
        ActiveApplicationContext::record(bundleIdentifier, name, defaults);
    }

    AppNavigator navigator {defaults};
    std::unique_ptr<RewritingViewModel> viewModel;
};

}

TEST_F(RewritingViewModelTest, CleanupSwitchesStartAsTheAppsDefaultsAndFollowOtherWriters)
{
    open();
    EXPECT_FALSE(viewModel->removesFillerWords());
    EXPECT_TRUE(viewModel->smartTrailingPunctuation());

    viewModel->setRemovesFillerWords(true);
    viewModel->setSmartTrailingPunctuation(false);
    EXPECT_EQ(defaults.value(TranscriptCleanup::autoEditSettingKey), QVariant(true));
    EXPECT_FALSE(SmartTrailingPunctuation::isEnabled(defaults));

    QSignalSpy changes(viewModel.get(), &RewritingViewModel::cleanupChanged);
    defaults.setValue(TranscriptCleanup::autoEditSettingKey, false);
    // Anything but a Boolean false is on, as dictation reads it.
    defaults.setValue(SmartTrailingPunctuation::settingKey, QStringLiteral("no"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(viewModel->removesFillerWords());
    EXPECT_TRUE(viewModel->smartTrailingPunctuation());
}

TEST_F(RewritingViewModelTest, AddsTheLastDictatedAppOnceWhateverTheCaseOfItsStoredRule)
{
    open();
    EXPECT_EQ(viewModel->addAppTitle(), QString());
    EXPECT_FALSE(viewModel->canAddApp());
    EXPECT_EQ(viewModel->appInstructionsCaption(), "Dictate once in an app to add it here by name.");

    QSignalSpy lastApp(viewModel.get(), &RewritingViewModel::lastAppChanged);
    dictateInto("org.gnome.TextEditor", "Text Editor");
    EXPECT_GE(lastApp.count(), 1);
    EXPECT_EQ(viewModel->addAppTitle(), "Add Text Editor");
    EXPECT_EQ(viewModel->appInstructionsCaption(), "Replace the default instruction in one app.");
    ASSERT_TRUE(viewModel->canAddApp());

    typeInstruction("Keep it short.");
    QSignalSpy inserted(viewModel->appInstructions(), &QAbstractItemModel::rowsInserted);
    viewModel->addLastApp();
    ASSERT_EQ(model->configuration().appRules.size(), 1u);
    const LLMAppPromptRule added = model->configuration().appRules.front();
    EXPECT_EQ(added.bundleIdentifier, "org.gnome.TextEditor");
    EXPECT_EQ(added.applicationName, "Text Editor");
    EXPECT_EQ(added.prompt, "Keep it short.");
    EXPECT_TRUE(added.isEnabled);
    EXPECT_EQ(stored().appRules, model->configuration().appRules) << "saved at once, pending text with it";
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_FALSE(viewModel->canAddApp());
    viewModel->addLastApp();
    EXPECT_EQ(model->configuration().appRules.size(), 1u);

    // A rule typed in another case, with blanks around it, names the same app.
    storeRules({rule(" Org.Gnome.TEXTEDITOR\n", "Editor", "Formal.")});
    open();
    EXPECT_EQ(viewModel->addAppTitle(), "Add Text Editor");
    EXPECT_FALSE(viewModel->canAddApp());
}

TEST_F(RewritingViewModelTest, ARulesEarlierVersionsAreThoseOfItsTrimmedLowerCasedApp)
{
    storeRules({rule("Com.Example.App ", "Example", "Formal.")});
    open();
    history.record(model->configuration(), clock);
    viewModel->openRuleHistory(ruleId(0));
    PromptHistorySheetModel* sheet = viewModel->historySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Instruction for Example");
    const QVariantList rows = sheet->rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.front().toMap().value("isCurrent").toBool());
    EXPECT_EQ(history.revisions(PromptRevisionTarget::appInstruction("com.example.app")).size(), size_t(rows.size()));

    viewModel->closeHistory();
    EXPECT_FALSE(viewModel->historySheet());
    viewModel->openDefaultHistory();
    ASSERT_TRUE(viewModel->historySheet());
    EXPECT_EQ(viewModel->historySheet()->title(), "Default instruction");
}

TEST_F(RewritingViewModelTest, ARemovedRuleIsSavedForRestoringAndComesBackSwitchedOn)
{
    LLMAppPromptRule nameless = rule("org.example.notes", "", "Lists.");
    storeRules({rule("org.gnome.TextEditor", "Text Editor", "Formal."), nameless});
    open();
    history.record(model->configuration(), clock);
    EXPECT_TRUE(viewModel->savedInstructions().isEmpty());

    QSignalSpy removed(viewModel->appInstructions(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy saved(viewModel.get(), &RewritingViewModel::savedInstructionsChanged);
    viewModel->removeRule(ruleId(0));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_GE(saved.count(), 1);
    EXPECT_EQ(stored().appRules.size(), 1u) << "saved at once";
    viewModel->setRuleEnabled(ruleId(0), false);
    viewModel->removeRule(ruleId(0));
    ASSERT_TRUE(model->configuration().appRules.empty());

    const QVariantList savedRows = viewModel->savedInstructions();
    ASSERT_EQ(savedRows.size(), 2);
    QStringList names;
    for (const QVariant& row : savedRows) {
        names << row.toMap().value("name").toString();
    }
    const qsizetype namelessRow = names.indexOf("Application");
    ASSERT_GE(namelessRow, 0) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("Text Editor"));
    EXPECT_EQ(savedRows.at(namelessRow).toMap().value("historyName"), "application");

    viewModel->openSavedHistory(savedRows.at(namelessRow).toMap().value("revisionId").toString());
    PromptHistorySheetModel* sheet = viewModel->historySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Instruction for application");
    const QVariantList versions = sheet->rows();
    ASSERT_FALSE(versions.isEmpty());
    EXPECT_FALSE(versions.front().toMap().value("isCurrent").toBool()) << "no rule, so nothing is in use";
    sheet->restore(versions.front().toMap().value("revisionId").toString());

    ASSERT_EQ(model->configuration().appRules.size(), 1u);
    const LLMAppPromptRule back = model->configuration().appRules.front();
    EXPECT_EQ(back.trimmedBundleIdentifier(), "org.example.notes");
    EXPECT_EQ(back.prompt, "Lists.");
    EXPECT_TRUE(back.isEnabled);
    ASSERT_EQ(viewModel->savedInstructions().size(), 1);
    EXPECT_EQ(viewModel->savedInstructions().front().toMap().value("name"), "Text Editor");
}

TEST_F(RewritingViewModelTest, RuleEditsUpdateTheirRowInPlaceAndOnlyWhenTheyChangeSomething)
{
    storeRules({rule("org.gnome.TextEditor", "Text Editor", "Formal."), rule("org.example.mail", "Mail", "Warm.")});
    open();
    AppInstructionList* rules = viewModel->appInstructions();
    ASSERT_EQ(rules->rowCount(), 2);
    QSignalSpy published(model.get(), &RewritingSettingsModel::configurationPublished);
    QSignalSpy updated(rules, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(rules, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rules, &QAbstractItemModel::rowsInserted);

    viewModel->setRulePrompt(ruleId(1), "Warm.");
    viewModel->setRuleEnabled(ruleId(1), true);
    viewModel->setRulePrompt("not-a-rule", "x");
    EXPECT_EQ(published.count(), 0) << "nothing changed, nothing assigned";

    viewModel->setRulePrompt(ruleId(1), "Warm and brief.");
    viewModel->setRuleEnabled(ruleId(1), false);
    EXPECT_EQ(published.count(), 2);
    ASSERT_EQ(updated.count(), 2);
    EXPECT_EQ(updated.front().at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(reset.count() + inserted.count(), 0);
    EXPECT_EQ(rules->data(rules->index(1), AppInstructionList::promptRole), "Warm and brief.");
    EXPECT_EQ(rules->data(rules->index(1), AppInstructionList::isEnabledRole), false);
    EXPECT_EQ(stored().appRules.at(1).prompt, "Warm and brief.") << "switching saved the text with it";

    viewModel->setDefaultInstruction(model->configuration().defaultPrompt);
    EXPECT_EQ(published.count(), 2);
}

TEST_F(RewritingViewModelTest, SwitchingOnAnUnverifiedCloudServiceOnlyStartsItsTest)
{
    storeConfiguration(configured(LLMProvider::openAI, "gpt-a", false));
    open();
    ASSERT_TRUE(viewModel->canSwitchRewriting());
    EXPECT_EQ(viewModel->statusText(), "Dictations are pasted as they were transcribed.");
    viewModel->setRewritingEnabled(true);
    EXPECT_FALSE(viewModel->rewritingEnabled());
    EXPECT_EQ(started, std::vector<Task> {Task::verifySelectedCloudModel});
    EXPECT_FALSE(viewModel->showsSpeed());

    // Without a model the switch cannot be used.
    storeConfiguration(configured(LLMProvider::openAI, "", false));
    open();
    EXPECT_FALSE(viewModel->canSwitchRewriting());
    EXPECT_EQ(viewModel->modelValue(), "Not set up");
}

TEST_F(RewritingViewModelTest, SpeedIsSavedAtOnceAndLinksGoThroughTheNavigator)
{
    storeConfiguration(configured(LLMProvider::ollama));
    open();
    ASSERT_TRUE(viewModel->showsSpeed());
    EXPECT_TRUE(viewModel->showsSpeedPicker());
    viewModel->setSpeed("standard");
    EXPECT_EQ(stored().refinementMode, LocalLLMRefinementMode::standard);
    viewModel->setSpeed("ludicrous");
    EXPECT_EQ(viewModel->speed(), "standard");

    viewModel->openModels();
    EXPECT_EQ(navigator.selection(), SidebarItem::models);
    EXPECT_EQ(navigator.modelsTab(), ModelsTab::rewriting);
    viewModel->openPrivacySettings();
    EXPECT_EQ(navigator.selection(), SidebarItem::settings);
    EXPECT_EQ(navigator.settingsTab(), SettingsTab::privacy);
    viewModel->openDictionary();
    EXPECT_EQ(navigator.selection(), SidebarItem::dictionary);
}

TEST_F(RewritingViewModelTest, ComingIntoSightChecksTheLocalServerOnce)
{
    open();
    EXPECT_TRUE(started.empty());
    viewModel->setShown(true);
    viewModel->setShown(false);
    viewModel->setShown(true);
    EXPECT_EQ(started, std::vector<Task> {Task::checkConnection});
}
