#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"
#include "Views/Screens/Knowledge/KnowledgeNoteRows.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class KnowledgeNotesTabModelTest : public testing::Test {
protected:
    static QString idOf(const KnowledgeEntry& note) { return note.id.toString(QUuid::WithoutBraces); }

    // The subjects shown, kind by kind.
    QStringList shownSubjects() const
    {
        QStringList subjects;
        for (const KnowledgeKind kind : tab->sections()->kinds()) {
            for (const QVariantMap& row : tab->sections()->notes(kind).rows()) {
                subjects.append(row.value("subject").toString());
            }
        }
        return subjects;
    }

    QStringList shownKinds() const { return sectionRoles(KnowledgeNoteSections::kindTitleRole); }

    QStringList sectionRoles(int role) const
    {
        QStringList values;
        const KnowledgeNoteSections& sections = *tab->sections();
        for (int row = 0; row < sections.rowCount(); ++row) {
            values.append(sections.data(sections.index(row), role).toString());
        }
        return values;
    }

    // Learning from dictations needs rewriting with a model and learning not turned off.
    void learnFrom(bool typing, bool dictations)
    {
        RewritingSettingsModel& settings = *services.rewriting.model;
        WritingCompanionSettings companion = settings.companion();
        companion.learnsFromWriting = typing;
        settings.setCompanion(companion);
        LLMPostProcessingConfiguration configuration = settings.configuration();
        configuration.isEnabled = true;
        configuration.provider = LLMProvider::ollama;
        configuration.model = QStringLiteral("qwen3.5:9b");
        settings.setConfiguration(configuration);
        LearningSettings learning = settings.learning();
        learning.choice = dictations;
        settings.setLearning(learning);
    }

    EnglishInUtc english;
    KnowledgePageServices services;
    std::unique_ptr<KnowledgeNotesTabModel> tab = services.makeNotesTab();
};

}

TEST_F(KnowledgeNotesTabModelTest, SearchFindsOnePieceOfTheSubjectTextOrAnAliasIgnoringCaseAndAccents)
{
    struct Case {
        const char* search;
        QStringList fields;
        bool matches;
    };
    const std::vector<Case> cases {
        {"cafe", {"Lunch", "Meets at Café Sara"}, true},
        {"ANNA", {"Anna", "Leads design"}, true},
        {"bobby", {"Robert", "Leads design", "Bobby"}, true},
        {"  \n ", {"Anna", "Leads design"}, true},
        {"", {"Anna", "Leads design"}, true},
        {"anna mail", {"Anna", "Writes in mail"}, false},
        {"anna mail", {"Anna mail", "Writes"}, true},
        {"sales", {"Anna", "Leads design"}, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(KnowledgeNotesTabModel::matches(test.fields, QString::fromUtf8(test.search)), test.matches)
            << test.search;
    }
}

TEST_F(KnowledgeNotesTabModelTest, KindsComeInTheirOrderAndSubjectsIgnoringCaseWithTiesInStoredOrder)
{
    KnowledgeEntry firstBob = services.note(KnowledgeKind::person, "Bob", "Runs the shop.");
    KnowledgeEntry secondBob = services.note(KnowledgeKind::person, "bob", "Plays chess.");
    services.keep({
        services.note(KnowledgeKind::phrase, "Greeting", "Opens with \u201CHi all\u201D."),
        firstBob,
        services.note(KnowledgeKind::project, "Tarvik", "Builds the app."),
        services.note(KnowledgeKind::person, "alice", "Likes short notes."),
        secondBob,
        services.note(KnowledgeKind::goal, "Replies", "Wants replies answered the same day."),
    });
    EXPECT_EQ(shownKinds(), QStringList({"People", "Projects", "Goals", "Wording"}));
    EXPECT_EQ(shownSubjects(), QStringList({"alice", "Bob", "bob", "Tarvik", "Replies", "Greeting"}));
    EXPECT_EQ(sectionRoles(KnowledgeNoteSections::kindRole).first(), "person");
    EXPECT_EQ(sectionRoles(KnowledgeNoteSections::kindExplanationRole).first(),
              "Who people are to you and how you write to them");
    EXPECT_EQ(sectionRoles(KnowledgeNoteSections::kindIconRole).first(), "person.2");

    tab->setSearch("CHESS");
    EXPECT_EQ(shownKinds(), QStringList({"People"})) << "a kind whose notes are all filtered out disappears";
    EXPECT_EQ(shownSubjects(), QStringList({"bob"}));
    EXPECT_EQ(tab->summary(), "6 notes") << "the summary counts every note whatever the search";

    tab->setSearch("  nothing like it ");
    EXPECT_EQ(tab->sections()->rowCount(), 0);
    EXPECT_TRUE(tab->showsNoMatch());
    EXPECT_EQ(tab->noMatchTitle(), "No notes match \u201Cnothing like it\u201D");
}

// The page makes a new tab each time the user comes to it, when the notes are already kept.
TEST_F(KnowledgeNotesTabModelTest, ATabMadeOverKeptNotesShowsThemAtOnce)
{
    services.keep({services.note(KnowledgeKind::project, "Tarvik", "Builds the app."),
                   services.note(KnowledgeKind::person, "Anna", "Leads design.")});
    tab = services.makeNotesTab();
    EXPECT_EQ(shownKinds(), QStringList({"People", "Projects"}));
    EXPECT_EQ(shownSubjects(), QStringList({"Anna", "Tarvik"}));
    EXPECT_FALSE(tab->showsNoMatch());
}

TEST_F(KnowledgeNotesTabModelTest, TheSummaryCountsTheNotesInPlainDigits)
{
    const std::vector<std::pair<int, QString>> cases {
        {0, "Nothing noted yet"}, {1, "1 note"}, {14, "14 notes"}, {1204, "1204 notes"}};
    for (const auto& [count, summary] : cases) {
        std::vector<KnowledgeEntry> notes;
        for (int n = 0; n < count; ++n) {
            notes.push_back(services.note(KnowledgeKind::topic, QString::number(n), "A view."));
        }
        services.keep(std::move(notes));
        EXPECT_EQ(tab->summary(), summary);
        EXPECT_EQ(tab->hasNotes(), count > 0);
        EXPECT_FALSE(tab->showsNoMatch());
    }
}

TEST_F(KnowledgeNotesTabModelTest, WithoutNotesTheDetailFollowsTheTwoLearningSwitches)
{
    struct Case {
        bool typing;
        bool dictations;
        QString detail;
    };
    const std::vector<Case> cases {
        {true, true, "Notes appear after you finish a few dictations or messages."},
        {true, false,
         "Notes appear after you finish a few messages. To learn from dictations too, see the Overview tab."},
        {false, true,
         "Notes appear after you finish a few dictations. To learn from what you type too, turn it on from the "
         "Writing page."},
        {false, false,
         "Learning is off. Turn it on for dictations on the Overview tab, and for what you type on the Writing page."},
    };
    for (const Case& test : cases) {
        QSignalSpy changed(tab.get(), &KnowledgeNotesTabModel::settingsChanged);
        learnFrom(test.typing, test.dictations);
        EXPECT_GE(changed.count(), 1);
        EXPECT_EQ(tab->emptyDetail(), test.detail);
        EXPECT_EQ(tab->offersOpenWriting(), !test.typing);
    }
    tab->openWriting();
    EXPECT_EQ(services.navigator.selection(), SidebarItem::writing);
}

TEST_F(KnowledgeNotesTabModelTest, ForgettingAllAsksFirstAndForgetsOnceOnlyWhenConfirmed)
{
    services.keep({services.note(KnowledgeKind::person, "Anna", "Leads design.")});
    tab->setAsksToForget(true);
    tab->setAsksToForget(false);
    EXPECT_EQ(services.knowledgeForgotten, 0) << "cancelling forgets nothing";
    EXPECT_TRUE(tab->hasNotes());

    tab->setAsksToForget(true);
    tab->forgetAll();
    EXPECT_EQ(services.knowledgeForgotten, 1);
    EXPECT_FALSE(tab->asksToForget());
    EXPECT_FALSE(tab->hasNotes());
    EXPECT_EQ(tab->summary(), "Nothing noted yet");
}

TEST_F(KnowledgeNotesTabModelTest, RowsOpenCloseAndGoAtOnceAndEvidenceOpensItsDictationInHistory)
{
    const std::optional<QUuid> dictation = services.history.addItem("Anna leads design now.", 3);
    ASSERT_TRUE(dictation);
    KnowledgeEntry anna = services.note(KnowledgeKind::person, "Anna", "Leads design.");
    anna.evidence = {
        {services.now, KnowledgeSource::dictated, "Mail", std::nullopt, dictation, std::nullopt, std::nullopt}};
    const KnowledgeEntry bob = services.note(KnowledgeKind::person, "Bob", "Runs the shop.");
    services.keep({anna, bob});

    const auto firstRow = [this] { return tab->sections()->notes(KnowledgeKind::person).rows().first(); };
    EXPECT_FALSE(firstRow().value("expanded").toBool());
    tab->toggle(idOf(anna));
    EXPECT_TRUE(firstRow().value("expanded").toBool());
    const QVariantMap evidence = firstRow().value("evidence").toList().first().toMap();
    EXPECT_TRUE(evidence.value("inHistory").toBool());
    tab->openInHistory(evidence.value("historyID").toString());
    EXPECT_EQ(services.navigator.selection(), SidebarItem::history);
    EXPECT_EQ(services.navigator.historyFocus(), dictation);

    services.history.deleteItem(*dictation, false);
    EXPECT_FALSE(firstRow().value("evidence").toList().first().toMap().value("inHistory").toBool());

    tab->toggle(idOf(anna));
    EXPECT_FALSE(firstRow().value("expanded").toBool());
    tab->remove(idOf(anna));
    EXPECT_EQ(tab->summary(), "1 note");
    EXPECT_EQ(shownSubjects(), QStringList({"Bob"}));
}
