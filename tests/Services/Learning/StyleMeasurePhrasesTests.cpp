#include "Services/Learning/StyleMeasurePhrases.h"

#include <gtest/gtest.h>

namespace {

const std::optional<QString> kariRecipient = QStringLiteral("Kari Nordmann");
const std::optional<QString> olaRecipient = QStringLiteral("Ola Nordmann");
}

TEST(StyleMeasurePhrases, TheListsHoldEveryGreetingClosingAndGroupWord)
{
    EXPECT_EQ(StyleMeasure::foldedGreetings().size(), 36);
    EXPECT_EQ(StyleMeasure::foldedClosings().size(), 42);
    EXPECT_EQ(StyleMeasure::groupWords().size(), 18);
    EXPECT_EQ(StyleMeasure::foldedGreetings().at(15), QString::fromUtf8("kjære"));
    EXPECT_EQ(StyleMeasure::foldedGreetings().at(33), "buenos dias");
    for (const char* word : {"regards", "vennlig", "grusse", "team", "dias", "mvh."}) {
        EXPECT_TRUE(StyleMeasure::phraseVocabulary().contains(QString::fromUtf8(word))) << word;
    }
    EXPECT_FALSE(StyleMeasure::phraseVocabulary().contains("best regards"));
}

TEST(StyleMeasurePhrases, LinesAndNameWords)
{
    EXPECT_EQ(StyleMeasure::nonEmptyLines(QString::fromUtf8("  Hi \r\n\n\tKari,\u2028 \u00A0 \fthanks  ")),
              QStringList({"Hi", "Kari,", "thanks"}));
    EXPECT_EQ(StyleMeasure::nameWords(QStringLiteral("Kari-Anne O'Brien")), QSet<QString>({"kari", "anne", "brien"}));
    EXPECT_EQ(StyleMeasure::nameWords(QString::fromUtf8("Ærlig Ås Ås")),
              QSet<QString>({QString::fromUtf8("ærlig"), "as"}));
    EXPECT_TRUE(StyleMeasure::nameWords(std::nullopt).isEmpty());
}

TEST(StyleMeasurePhrases, TemplatesReplaceNameWords)
{
    struct Case {
        const char* line;
        QSet<QString> names;
        bool keepFirst;
        bool capitalizedAreNames;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Hi Kari,", {"kari"}, true, true, "Hi {name},"},
        {"Good morning Kari Nordmann!", {}, true, true, "Good morning {name}!"},
        {"Kari,", {"kari"}, false, true, "{name},"},
        {"Kari,", {}, true, true, "Kari,"}, // the first word is spared
        {"Kari,", {}, false, true, "{name},"},
        {"Hello team,", {}, true, true, "Hello team,"},
        {"Hello Team,", {}, true, true, "Hello {name},"}, // a capitalised group word is a name
        {"Dear Kari and Ola,", {"kari"}, true, true, "Dear {name} and {name},"},
        {"Cheers, Ola", {"ola"}, true, false, "Cheers, {me}"},
        {"Cheers, Per", {"ola"}, true, false, "Cheers, Per"},
        {"Hi  \"Kari\" ,", {"kari"}, true, true, "Hi {name}\" ,"},
    };
    for (const Case& c : cases) {
        const QString placeholder = c.capitalizedAreNames ? QStringLiteral("{name}") : QStringLiteral("{me}");
        EXPECT_EQ(StyleMeasure::phraseTemplate(c.line, c.names, placeholder, c.keepFirst, c.capitalizedAreNames),
                  QString::fromUtf8(c.expected))
            << c.line;
    }
}

TEST(StyleMeasurePhrases, OnlyTemplatesOfVocabularyWordsAreKept)
{
    for (const char* kept : {"Hi {name},", "{me}!", "Best, {me}", "— Best regards", "Liebe Grüße", "HEI {name}"}) {
        EXPECT_EQ(StyleMeasure::kept(QString::fromUtf8(kept)), QString::fromUtf8(kept)) << kept;
    }
    for (const char* other : {"Dear {name} and {name},", "{name}x", "Project update!", "Hi {names}"}) {
        EXPECT_EQ(StyleMeasure::kept(QString::fromUtf8(other)), "other") << other;
    }
}

TEST(StyleMeasurePhrases, Greetings)
{
    struct Case {
        const char* label;
        const char* text;
        std::optional<QString> recipient;
        std::optional<QString> greeting;
    };
    const std::vector<Case> cases = {
        {"a greeting line", "Hi Kari,\nCan you look at the draft today?", kariRecipient, "Hi {name},"},
        {"a word outside the vocabulary", "Dear Kari and Ola,\nThe draft is ready.", kariRecipient, "other"},
        {"the clause of a one-line message", "Hei Ola, kan du sjekke dette?", olaRecipient, "Hei {name},"},
        {"no comma or exclamation mark", "Can you send me the file today", kariRecipient, std::nullopt},
        {"a first line asking", "Hi, are you there?\nI need the file.", kariRecipient, std::nullopt},
        {"the name alone", "Kari,\nThe report is ready.", kariRecipient, "{name},"},
        {"a first line ending like a greeting", "Project update!\nWe shipped it.", kariRecipient, "other"},
        {"a greeting word at the start of a longer word", "Hiking, anyone?", kariRecipient, std::nullopt},
        {"a clause without a greeting word", "Thanks for the notes, they help", kariRecipient, std::nullopt},
        {"the comma too late", "Hi there my good friend from the old days, welcome", kariRecipient, std::nullopt},
        {"a name line of five words", "Kari could you check this\nthe notes", kariRecipient, std::nullopt},
        {"a greeting to a group", "Hello team,\nThe build is green.", std::nullopt, "Hello team,"},
        {"adjacent names", "Good morning Kari Nordmann!\nHere it is.", std::nullopt, "Good morning {name}!"},
        {"an empty message", " \n ", kariRecipient, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StyleMeasure::greeting(QString::fromUtf8(c.text), c.recipient), c.greeting) << c.label;
    }
}

TEST(StyleMeasurePhrases, NameLines)
{
    const QSet<QString> writer {"ola", "nordmann"};
    struct Case {
        const char* line;
        QSet<QString> writer;
        bool isNameLine;
    };
    const std::vector<Case> cases = {
        {"Ola Nordmann", writer, true},   {"ola", writer, true},       {"ola", {}, false},
        {"O. Nordmann-Berg", {}, true},   {"Best Regards", {}, false}, {"Cheers, Ola", writer, false},
        {"Per Kari Nils Ola", {}, false}, {"Ola2", {}, false},         {"Ola, Kari", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StyleMeasure::isNameLine(QString::fromUtf8(c.line), c.writer), c.isNameLine) << c.line;
    }
}

TEST(StyleMeasurePhrases, SignOffs)
{
    struct Case {
        const char* label;
        const char* text;
        std::optional<QString> writer;
        std::optional<QString> signOff;
    };
    const std::vector<Case> cases = {
        {"a closing above the writer's name", "The draft is attached.\nBest regards\nOla Nordmann", olaRecipient,
         "Best regards"},
        {"the writer's name in the closing", "The draft is attached.\nCheers, Ola", olaRecipient, "Cheers, {me}"},
        {"a signature without a known writer", "The draft is attached.\nVennlig hilsen\nOla", std::nullopt,
         "Vennlig hilsen"},
        {"words outside the vocabulary", "The draft is attached.\nThanks a lot for this", olaRecipient, "other"},
        {"no closing", "The draft is attached.\nSee you at the meeting", olaRecipient, std::nullopt},
        {"a closing that asks", "The draft is attached.\nThanks, can you?", olaRecipient, std::nullopt},
        {"one line", "Best regards", olaRecipient, std::nullopt},
        {"one line above the name", "Best regards\nOla Nordmann", olaRecipient, std::nullopt},
        {"too long a line", "The draft is attached.\nThanks and see you all at the meeting", olaRecipient,
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StyleMeasure::signOff(QString::fromUtf8(c.text), c.writer), c.signOff) << c.label;
    }
}
