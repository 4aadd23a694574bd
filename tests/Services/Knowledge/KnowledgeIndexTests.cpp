#include "KnowledgeNotes.h"
#include "Services/Knowledge/KnowledgeIndex.h"

#include <gtest/gtest.h>

using KnowledgeNotes::note;

// Folded text is stored as keys: every row here is a promise that a key made today is found
// tomorrow.
TEST(KnowledgeIndex, FoldIsPinned)
{
    struct Case {
        const char* what;
        QString text;
        QString folded;
    };
    const std::vector<Case> cases = {
        {"accents, capitals and surrounding spaces", " Ärlig ÅPEN ", "arlig apen"},
        {"full-width letters", "  Café ＡＢＣ ", "cafe abc"},
        {"full-width digits", "２０２４", "2024"},
        {"half-width katakana", "ﾃｽﾄ", "テスト"},
        {"ideographic space is trimmed like a blank", "\u3000Kari\u3000", "kari"},
        {"line breaks and tabs at the ends", "\n\tKari Nordmann\r\n", "kari nordmann"},
        {"inner spacing stays", "Kari  Nordmann", "kari  nordmann"},
        {"ø is a letter of its own", "Ørsta Ødegård", "ørsta ødegard"},
        {"æ is a letter of its own", "Æbleskiver", "æbleskiver"},
        {"sharp s folds to ss", "Straße", "strasse"},
        {"capital sharp s folds to ss", "STRAẞE", "strasse"},
        {"dotted capital I loses its dot", "İstanbul", "istanbul"},
        {"no Turkish rules", "ISPARTA", "isparta"},
        {"dotless i stays", "ılık", "ılık"},
        {"a decomposed accent", "Rene\u0301e", "renee"},
        {"a stroke is no mark", "Đà Nẵng", "đa nang"},
        {"final sigma", "ΟΔΟΣ ὁδός", "οδοσ οδοσ"},
        {"a ligature folds to its letters", "ﬁle", "file"},
        {"dakuten are non-spacing marks", "ガイド", "カイト"},
        {"Hangul composes again", "한국", "한국"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeIndex::fold(c.text), c.folded) << c.what;
    }
}

TEST(KnowledgeIndex, WordsAreFoldedRunsOfThreeOrMoreWithoutIgnoredWords)
{
    struct Case {
        const char* what;
        QString text;
        QStringList words;
    };
    const std::vector<Case> cases = {
        {"short, ignored and repeated words",
         "The AI team's roadmap, roadmap 2024",
         {"team", "roadmap", "roadmap", "2024"}},
        {"only ignored and short words", "The AI and a to og OK: this is mine, ikke du", {}},
        {"folded before splitting", "Prosjektet med ÅSE – Ærlig!", {"prosjektet", "ase", "ærlig"}},
        {"punctuation, underscores and apostrophes split",
         "snake_case re:sync O'Brien e-mail",
         {"snake", "case", "sync", "brien", "mail"}},
        {"letters and digits stay together", "v2 abc123 ９９９", {"abc123", "999"}},
        {"any script", "Встреча 会議室 المشروع", {"встреча", "会議室", "المشروع"}},
        {"lengths count what a reader sees", "काका काकाका", {"काकाका"}},
        {"an emoji splits", "plan🚀launch", {"plan", "launch"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeIndex::words(c.text), c.words) << c.what;
    }
}

TEST(KnowledgeIndex, IgnoredWordsHoldBothLanguages)
{
    const QSet<QString>& ignored = KnowledgeIndex::ignoredWords();
    EXPECT_EQ(ignored.size(), 50);
    for (const char* word : {"the", "about", "writing", "own", "mine", "og", "meldinger", "tekst", "eller"}) {
        EXPECT_TRUE(ignored.contains(word)) << word;
    }
    EXPECT_FALSE(ignored.contains("roadmap"));
}

TEST(KnowledgeIndex, StemsDropEachEndingThatLeavesThreeCharacters)
{
    struct Case {
        QString word;
        QStringList stems;
    };
    const std::vector<Case> cases = {
        {"prosjektene", {"prosjekt", "prosjekten"}},
        {"bas", {}}, // too short to lose its "s"
        {"meetings", {"meeting"}},
        {"boks", {"bok"}},
        {"kontoret", {"kontor"}},
        {"husenes", {"hus", "husen", "husene"}},
        {"bøkene", {"bøk", "bøken"}},
        {"ferie", {"feri"}},
        {"data", {"dat"}},
        {"cafés", {"café"}}, // lengths count characters, not code units
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeIndex::stems(c.word), c.stems) << c.word.toStdString();
    }
}

TEST(KnowledgeIndex, LongPhrasesPassAtTwoThirdsShortOnesNeedEveryWord)
{
    struct Case {
        qint64 found;
        qint64 words;
        bool passes;
    };
    const std::vector<Case> cases = {
        {0, 0, false}, {1, 1, true}, {1, 2, false}, {2, 2, true},   {1, 3, false},   {2, 3, true},
        {3, 4, true},  {4, 6, true}, {3, 5, false}, {13, 20, true}, {12, 20, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeIndex::passes(c.found, c.words), c.passes) << c.found << " of " << c.words;
    }
}

TEST(KnowledgeIndex, MentionsNameTheShareOfTheBestMatchedPhrase)
{
    const KnowledgeIndex index({
        note(KnowledgeKind::project, "Apollo"),
        note(KnowledgeKind::project, "Apollo Launch"),
        note(KnowledgeKind::project, "Apollo launch review"),
        note(KnowledgeKind::topic, "Standup", {"meeting"}),
        note(KnowledgeKind::topic, "Meetings"),
        note(KnowledgeKind::topic, "AI", {"HR and the"}),
        note(KnowledgeKind::topic, "Prosjektene"),
    });
    struct Case {
        const char* what;
        QString text;
        KnowledgeIndex::Mentions mentions;
    };
    const std::vector<Case> cases = {
        {"one word of one, none of two, one of three",
         "Meeting notes for Project Apollo",
         {{0, 1.0}, {3, 1.0}, {4, 1.0}}},
        {"two of three",
         "Meeting notes for Project Apollo launch",
         {{0, 1.0}, {1, 1.0}, {2, 2.0 / 3}, {3, 1.0}, {4, 1.0}}},
        {"a phrase position counts once", "Apollo apollo APOLLO Apollo", {{0, 1.0}}},
        {"a text word whose stem is a note word", "weekly meetings", {{3, 1.0}, {4, 1.0}}},
        {"a text word that is the stem of a note word", "one meeting", {{3, 1.0}, {4, 1.0}}},
        {"a text word sharing only a stem with a note word", "prosjektet", {}},
        {"a longer stem of a note word", "prosjekten", {{6, 1.0}}},
        {"two-letter words are never index words", "AI HR and the AI", {}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.mentions(c.text), c.mentions) << c.what;
    }
    EXPECT_TRUE(KnowledgeIndex().mentions("Apollo").isEmpty());
}

TEST(KnowledgeIndex, FixedListsHoldTheirWords)
{
    EXPECT_EQ(KnowledgeIndex::endings(),
              QStringList({"enes", "ens", "ets", "ers", "ene", "en", "et", "er", "es", "s", "e", "a"}));
    EXPECT_EQ(KnowledgeIndex::universalSubjects().size(), 10);
    EXPECT_TRUE(KnowledgeIndex::universalSubjects().contains("alle meldinger"));
}
