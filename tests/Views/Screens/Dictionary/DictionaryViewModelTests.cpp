#include "Views/Screens/Dictionary/DictionaryEntryEditorModel.h"
#include "Views/Screens/Dictionary/DictionaryPageServices.h"
#include "Views/Screens/Dictionary/DictionaryPageText.h"
#include "Views/Screens/Dictionary/DictionaryRuleList.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class DictionaryViewModelTest : public testing::Test {
protected:
    QString idOf(const DictionaryEntry& entry) const { return entry.id.toString(QUuid::WithoutBraces); }
    const QList<DictionaryEntry>& entries() const { return services.dictionary.entries(); }

    // Opens the editor on the rule (or a new one), fills it and saves it.
    void saveInEditor(const std::optional<DictionaryEntry>& rule, const QString& trigger, const QString& replacement)
    {
        if (rule) {
            services.viewModel.editRule(idOf(*rule));
        } else {
            services.viewModel.addRule();
        }
        DictionaryEntryEditorModel* editor = services.viewModel.editor();
        ASSERT_TRUE(editor);
        editor->setTrigger(trigger);
        editor->setReplacement(replacement);
        editor->save();
    }

    DictionaryPageServices services;
};

QStringList shownTriggers(const DictionaryRuleList& rules)
{
    QStringList triggers;
    for (int row = 0; row < rules.rowCount(); ++row) {
        triggers.append(rules.data(rules.index(row), DictionaryRuleList::triggerRole).toString());
    }
    return triggers;
}

}

TEST_F(DictionaryViewModelTest, AddingPutsTheRuleFirstWithANewIdSwitchedOn)
{
    services.dictionary.addEntry(QStringLiteral("older"), QStringLiteral("rule"), true);
    services.viewModel.addRule();
    ASSERT_TRUE(services.viewModel.editor());
    EXPECT_EQ(services.viewModel.editor()->title(), QStringLiteral("New Rule"));

    saveInEditor(std::nullopt, QStringLiteral("  my email \n"), QStringLiteral("name@example.com "));
    ASSERT_EQ(entries().size(), 2);
    const DictionaryEntry& added = entries().front();
    EXPECT_EQ(added.trigger, QStringLiteral("my email"));
    EXPECT_EQ(added.replacement, QStringLiteral("name@example.com "));
    EXPECT_TRUE(added.isEnabled);
    EXPECT_TRUE(added.matchWholeWord);
    EXPECT_NE(added.id, entries().back().id);
    EXPECT_EQ(services.viewModel.editor(), nullptr) << "saving closes the editor";
    EXPECT_EQ(shownTriggers(*services.viewModel.rules()),
              (QStringList {QStringLiteral("my email"), QStringLiteral("older")}));
}

TEST_F(DictionaryViewModelTest, EditingKeepsPlaceIdAndSwitch)
{
    services.dictionary.addEntry(QStringLiteral("second"), QStringLiteral("2"), true);
    services.dictionary.addEntry(QStringLiteral("first"), QStringLiteral("1"), false);
    DictionaryEntry second = entries().back();
    services.viewModel.setRuleEnabled(idOf(second), false);
    second = entries().back();

    saveInEditor(second, QStringLiteral("changed"), QString());
    ASSERT_EQ(entries().size(), 2);
    const DictionaryEntry& edited = entries().back();
    EXPECT_EQ(edited.id, second.id);
    EXPECT_EQ(edited.trigger, QStringLiteral("changed"));
    EXPECT_EQ(edited.replacement, QString());
    EXPECT_FALSE(edited.isEnabled) << "a switched-off rule stays switched off";
    EXPECT_EQ(entries().front().trigger, QStringLiteral("first"));
    EXPECT_EQ(shownTriggers(*services.viewModel.rules()),
              (QStringList {QStringLiteral("first"), QStringLiteral("changed")}));
}

TEST_F(DictionaryViewModelTest, ASaveWhoseRuleWasDeletedMeanwhileAddsItAnew)
{
    services.dictionary.addEntry(QStringLiteral("gone"), QStringLiteral("soon"), false);
    const DictionaryEntry rule = entries().front();
    services.dictionary.setEnabled(false, rule.id);
    services.viewModel.editRule(idOf(rule));
    DictionaryEntryEditorModel* editor = services.viewModel.editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), QStringLiteral("Edit Rule"));
    EXPECT_FALSE(editor->matchWholeWord());
    services.dictionary.deleteEntry(rule.id);

    editor->save();
    ASSERT_EQ(entries().size(), 1);
    EXPECT_NE(entries().front().id, rule.id);
    EXPECT_EQ(entries().front().trigger, QStringLiteral("gone"));
    EXPECT_FALSE(entries().front().matchWholeWord);
    EXPECT_TRUE(entries().front().isEnabled) << "added as a new rule, switched on";
}

TEST_F(DictionaryViewModelTest, DeletingAsksWithTheTrimmedTriggerAndCancelKeepsTheRule)
{
    services.dictionary.addEntry(QStringLiteral("\n  my email \t"), QStringLiteral("a@b.c"), true);
    const QString id = idOf(entries().front());
    QSignalSpy pending(&services.viewModel, &DictionaryViewModel::pendingDeletionChanged);

    services.viewModel.requestDeletion(id);
    EXPECT_TRUE(services.viewModel.isConfirmingDeletion());
    EXPECT_EQ(services.viewModel.deletionMessage(), QStringLiteral("\u201Cmy email\u201D will no longer be replaced."));
    services.viewModel.cancelDeletion();
    EXPECT_FALSE(services.viewModel.isConfirmingDeletion());
    EXPECT_EQ(entries().size(), 1);

    services.viewModel.requestDeletion(id);
    EXPECT_TRUE(services.viewModel.isConfirmingDeletion()) << "a later delete asks again";
    services.viewModel.confirmDeletion();
    EXPECT_FALSE(services.viewModel.isConfirmingDeletion());
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(pending.count(), 4);
}

TEST_F(DictionaryViewModelTest, TheCountLineCountsEveryRuleAndFollowsTheDictionary)
{
    QSignalSpy changed(&services.viewModel, &DictionaryViewModel::rulesChanged);
    EXPECT_FALSE(services.viewModel.hasRules());
    EXPECT_EQ(services.viewModel.ruleCount(), QString());
    services.dictionary.addEntry(QStringLiteral("one"), QString(), true);
    EXPECT_EQ(services.viewModel.ruleCount(), QStringLiteral("1 rule"));
    services.dictionary.addEntry(QStringLiteral("two"), QString(), true);
    services.viewModel.setRuleEnabled(idOf(entries().front()), false);
    EXPECT_EQ(services.viewModel.ruleCount(), QStringLiteral("2 rules")) << "switched-off rules are counted";
    EXPECT_TRUE(services.viewModel.hasRules());
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(DictionaryPageText::ruleCount(10), QStringLiteral("10 rules"));
}

TEST_F(DictionaryViewModelTest, TheLearnedSummaryCountsItemsThatAreNotRetired)
{
    const QString none = QStringLiteral(
        "Corrections and spellings Tarvik learns from your edits appear under Knowledge, on the Words tab.");
    const struct {
        std::vector<LearnedItemStatus> statuses;
        QString summary;
    } cases[] = {
        {{}, none},
        {{LearnedItemStatus::retired, LearnedItemStatus::retired}, none},
        {{LearnedItemStatus::retired, LearnedItemStatus::trial},
         QStringLiteral("Tarvik has also learned 1 word from your edits. See them under Knowledge, on the Words tab, "
                        "where a learned correction can become a rule.")},
        {{LearnedItemStatus::active, LearnedItemStatus::trial, LearnedItemStatus::retired},
         QStringLiteral("Tarvik has also learned 2 words from your edits. See them under Knowledge, on the Words tab, "
                        "where a learned correction can become a rule.")},
    };
    QSignalSpy changed(&services.viewModel, &DictionaryViewModel::learnedSummaryChanged);
    for (const auto& [statuses, summary] : cases) {
        services.learn(statuses);
        EXPECT_EQ(services.viewModel.learnedSummary(), summary) << statuses.size();
    }
    EXPECT_GE(changed.count(), 4);
}

TEST_F(DictionaryViewModelTest, OpenKnowledgeShowsTheWordsTab)
{
    services.navigator.showKnowledge(KnowledgeTab::style);
    services.navigator.show(SidebarItem::dictionary);
    services.viewModel.openKnowledge();
    EXPECT_EQ(services.navigator.knowledgeTab(), KnowledgeTab::words);
    EXPECT_EQ(services.navigator.selection(), SidebarItem::knowledge);
}

TEST_F(DictionaryViewModelTest, TheRuleListFollowsTheDictionaryRowByRow)
{
    DictionaryRuleList& rules = *services.viewModel.rules();
    QSignalSpy reset(&rules, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rules, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rules, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&rules, &QAbstractItemModel::dataChanged);
    services.dictionary.addEntry(QStringLiteral("b"), QString(), true);
    services.dictionary.addEntry(QStringLiteral("a"), QStringLiteral("x"), false);
    EXPECT_EQ(inserted.count(), 2);
    services.viewModel.setRuleEnabled(idOf(entries().back()), false);
    EXPECT_EQ(changed.count(), 1);
    services.dictionary.deleteEntry(entries().front().id);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 0);

    QList<DictionaryEntry> reordered {entries().front()};
    reordered.prepend(DictionaryEntry {QUuid::createUuid(), QStringLiteral("c"), QStringLiteral("y"), true, true});
    reordered.append(DictionaryEntry {QUuid::createUuid(), QStringLiteral("d"), QStringLiteral("z"), true, true});
    services.dictionary.replaceEntries(reordered);
    std::swap(reordered[0], reordered[2]);
    services.dictionary.replaceEntries(reordered);
    EXPECT_EQ(shownTriggers(rules), (QStringList {QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_FALSE(rules.data(rules.index(1), DictionaryRuleList::isEnabledRole).toBool());
}

TEST(DictionaryRuleCardText, TheReplacementAndChipsSayWhatTheRuleDoes)
{
    const struct {
        QString replacement;
        bool matchWholeWord;
        QString shown;
        QStringList chips;
    } cases[] = {
        {QStringLiteral("name@example.com"), true, QStringLiteral("name@example.com"), {}},
        {QString(), true, QStringLiteral("(deleted)"), {}},
        {QStringLiteral("  "), false, QStringLiteral("  "), {QStringLiteral("partial")}},
    };
    for (const auto& [replacement, matchWholeWord, shown, chips] : cases) {
        const DictionaryEntry entry {QUuid::createUuid(), QStringLiteral(" trigger "), replacement, false,
                                     matchWholeWord};
        EXPECT_EQ(DictionaryPageText::replacementDisplay(entry), shown);
        EXPECT_EQ(DictionaryPageText::chips(entry), chips);
    }
}

TEST(DictionaryEntryEditor, ValidityFollowsTheTriggersVisibleCharacters)
{
    DictionaryEntryEditorModel editor(std::nullopt,
                                      [](const DictionaryEntry&) { ADD_FAILURE() << "nothing is saved"; });
    QSignalSpy changed(&editor, &DictionaryEntryEditorModel::triggerChanged);
    const struct {
        QString trigger;
        bool isValid;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("\n\t \r\n"), false},
        {QStringLiteral(" a "), true},
        {QStringLiteral("\u00A0x"), true},
    };
    for (const auto& [trigger, isValid] : cases) {
        editor.setTrigger(trigger);
        EXPECT_EQ(editor.isValid(), isValid) << trigger.toStdString();
        if (!isValid) {
            QSignalSpy dismissed(&editor, &DictionaryEntryEditorModel::dismissRequested);
            editor.save();
            EXPECT_EQ(dismissed.count(), 0);
        }
    }
    EXPECT_EQ(changed.count(), 4);
}

TEST(DictionaryEntryEditor, SaveHandsOverTheRuleBeforeAskingToClose)
{
    const DictionaryEntry rule {QUuid::createUuid(), QStringLiteral("  spaced  "), QStringLiteral("old"), false, false};
    QStringList steps;
    std::optional<DictionaryEntry> saved;
    DictionaryEntryEditorModel editor(rule, [&](const DictionaryEntry& entry) {
        steps.append(QStringLiteral("onSave"));
        saved = entry;
    });
    QObject::connect(&editor, &DictionaryEntryEditorModel::dismissRequested,
                     [&] { steps.append(QStringLiteral("dismiss")); });
    EXPECT_EQ(editor.trigger(), QStringLiteral("  spaced  ")) << "shown as stored";
    editor.setReplacement(QStringLiteral("\n new \n"));

    editor.save();
    EXPECT_EQ(steps, (QStringList {QStringLiteral("onSave"), QStringLiteral("dismiss")}));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, (DictionaryEntry {rule.id, QStringLiteral("spaced"), QStringLiteral("\n new \n"), false, false}));
}
