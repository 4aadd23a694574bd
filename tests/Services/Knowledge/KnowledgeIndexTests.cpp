#include "Services/Knowledge/KnowledgeIndex.h"

#include <gtest/gtest.h>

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
