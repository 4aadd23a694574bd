#include "Platform/Spelling/EnchantSpellChecker.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Observation/WritingLook.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using WritingSuggestions::Kind;

QString words(int count)
{
    QStringList list;
    for (int index = 0; index < count; ++index) {
        list.append(QStringLiteral("word"));
    }
    return list.join(QLatin1Char(' '));
}

// A chat field typed into, caret at the end of three words, idle long enough to draft.
WritingLook typedLook(InterfaceSurface surface = InterfaceSurface::chat)
{
    WritingLook look;
    look.appName = QStringLiteral("Mail");
    look.surface = surface;
    look.before = QStringLiteral("Thanks for the");
    look.hasTyped = true;
    look.idle = 1.1;
    look.nearby = words(20);
    return look;
}

WritingLook emptyLook(InterfaceSurface surface)
{
    WritingLook look = typedLook(surface);
    look.before.clear();
    look.isEmpty = true;
    look.idle = 1.4;
    look.nearby = words(8);
    return look;
}

struct KindCase {
    const char* name;
    WritingLook look;
    bool forced;
    std::optional<Kind> expected;
};

WritingLook with(WritingLook look, const std::function<void(WritingLook&)>& change)
{
    change(look);
    return look;
}

}

TEST(WritingSuggestionsKindTest, TheRulePicksTheKindForEachReading)
{
    const auto selecting = [](const QString& selected) {
        return [selected](WritingLook& look) {
            look.hasSelection = true;
            look.selected = selected;
        };
    };
    const auto fromScreen = [](WritingLook& look) { look.textScope = WritingTextScope::screenContext; };
    const std::vector<KindCase> cases {
        {"search never", typedLook(InterfaceSurface::search), true, std::nullopt},
        {"code never", emptyLook(InterfaceSurface::code), true, std::nullopt},
        {"screen forced", with(typedLook(), fromScreen), true, Kind::draft},
        {"screen typing", with(typedLook(), fromScreen), false, std::nullopt},
        {"screen forced with selection", with(with(typedLook(), fromScreen), selecting(QStringLiteral("x"))), true,
         Kind::draft},
        {"6000 selected", with(typedLook(), selecting(QString(6000, QLatin1Char('a')))), true, Kind::rewrite},
        {"6001 selected", with(typedLook(), selecting(QString(6001, QLatin1Char('a')))), true, std::nullopt},
        {"blank selection", with(typedLook(), selecting(QStringLiteral(" \u200B "))), true, std::nullopt},
        {"selection as one types", with(typedLook(), selecting(QStringLiteral("x"))), false, std::nullopt},
        {"empty single line forced", emptyLook(InterfaceSurface::singleLine), true, std::nullopt},
        {"empty chat forced", with(emptyLook(InterfaceSurface::chat), [](WritingLook& l) { l.idle = 0; }), true,
         Kind::reply},
        {"empty chat typing", emptyLook(InterfaceSurface::chat), false, Kind::reply},
        {"empty chat too soon", with(emptyLook(InterfaceSurface::chat), [](WritingLook& l) { l.idle = 1.39; }), false,
         std::nullopt},
        {"empty chat 7 nearby words",
         with(emptyLook(InterfaceSurface::chat), [](WritingLook& l) { l.nearby = words(7); }), false, std::nullopt},
        {"empty slide typing", emptyLook(InterfaceSurface::slide), false, std::nullopt},
        {"empty slide forced", emptyLook(InterfaceSurface::slide), true, Kind::reply},
        {"empty terminal typing", emptyLook(InterfaceSurface::terminal), false, std::nullopt},
        {"forced with text", with(typedLook(), [](WritingLook& l) { l.hasTyped = false; }), true, Kind::draft},
        {"typing", typedLook(), false, Kind::draft},
        {"text after the caret", with(typedLook(), [](WritingLook& l) { l.after = QStringLiteral(" x"); }), false,
         std::nullopt},
        {"blank rest of line", with(typedLook(), [](WritingLook& l) { l.after = QStringLiteral(" \t\n \nMore"); }),
         false, Kind::draft},
        {"a zero-width space after the caret",
         with(typedLook(), [](WritingLook& l) { l.after = QStringLiteral("\u200B"); }), false, Kind::draft},
        {"a box border in a chat", with(typedLook(), [](WritingLook& l) { l.after = QStringLiteral(" \u2502"); }),
         false, std::nullopt},
        {"not typed", with(typedLook(), [](WritingLook& l) { l.hasTyped = false; }), false, std::nullopt},
        {"too soon", with(typedLook(), [](WritingLook& l) { l.idle = 1.09; }), false, std::nullopt},
        {"two words", with(typedLook(), [](WritingLook& l) { l.before = QStringLiteral("Hi there"); }), false,
         std::nullopt},
        {"two words and a line break",
         with(typedLook(), [](WritingLook& l) { l.before = QStringLiteral("Dear Anna,\n"); }), false, Kind::draft},
        {"two words and a line break, too little around",
         with(typedLook(),
              [](WritingLook& l) {
                  l.before = QStringLiteral("Dear Anna,\n");
                  l.nearby.clear();
              }),
         false, std::nullopt},
        {"single-line command",
         with(typedLook(InterfaceSurface::singleLine),
              [](WritingLook& l) { l.before = QStringLiteral("git commit -m update the readme"); }),
         false, std::nullopt},
        {"single-line prose",
         with(typedLook(InterfaceSurface::singleLine),
              [](WritingLook& l) {
                  l.before = QStringLiteral("please send me the file");
                  l.after = QStringLiteral(" \u200B\t");
                  l.nearby.clear();
              }),
         false, Kind::draft},
        {"terminal command",
         with(typedLook(InterfaceSurface::terminal),
              [](WritingLook& l) { l.before = QStringLiteral("$ ls -la /tmp and more"); }),
         false, std::nullopt},
        {"terminal prose in a frame",
         with(typedLook(InterfaceSurface::terminal),
              [](WritingLook& l) {
                  l.before = QStringLiteral("\u2502 \u276F please fix the failing test");
                  l.after = QStringLiteral("  \u2502");
              }),
         false, Kind::draft},
    };
    for (const KindCase& example : cases) {
        EXPECT_EQ(WritingSuggestions::kind(example.look, example.forced), example.expected) << example.name;
    }
}

TEST(WritingSuggestionsKindTest, ProseIsJudgedOnTheLastLineFromItsFirstLetter)
{
    const std::vector<std::pair<QString, bool>> cases {
        {QStringLiteral("see the docs at /usr/share"), false},
        {QStringLiteral("Thanks, see you at 5 pm"), true},
        {QStringLiteral("call me at 555-0100 or 555-0199"), false},
        {QStringLiteral("\u276F please fix the failing test"), true},
        {QStringLiteral("I think we should meet\nls -la"), false},
        {QStringLiteral("ls -la\nI think we should meet\n\n"), true},
        {QStringLiteral("send it with --force now"), false},
        {QStringLiteral("Anna's well-known \u201Cplan\u201D works"), true},
        {QStringLiteral("too few words"), false},
        {QString(), false},
    };
    for (const auto& [text, isProse] : cases) {
        EXPECT_EQ(WritingSuggestions::looksLikeProse(text), isProse) << text.toStdString();
    }
}

TEST(WritingSuggestionsKindTest, EnoughToDraftNeedsAParagraphEndAndEnoughWords)
{
    const auto document = [](const QString& before, const std::optional<QString>& title) {
        WritingLook look = typedLook(InterfaceSurface::document);
        look.appName = QStringLiteral("Writer");
        look.before = before;
        look.nearby.clear();
        look.windowTitle = title;
        return look;
    };
    const QString twelve = words(12);
    const std::vector<std::tuple<const char*, WritingLook, bool>> cases {
        {"empty line follows",
         with(document(twelve, {}), [](WritingLook& l) { l.after = QStringLiteral("\n \t\nNext paragraph"); }), true},
        {"empty line of invisibles follows",
         with(document(twelve, {}), [](WritingLook& l) { l.after = QStringLiteral("\u200B\n\u200D \u2060\nNext"); }),
         true},
        {"next line follows",
         with(document(twelve, {}), [](WritingLook& l) { l.after = QStringLiteral("\nNext line"); }), false},
        {"frame after", with(document(twelve, {}), [](WritingLook& l) { l.after = QStringLiteral(" \u2502 \n"); }),
         true},
        {"single line", with(document(twelve, {}), [](WritingLook& l) { l.surface = InterfaceSurface::singleLine; }),
         false},
        {"one word", document(QStringLiteral("Hello"), QStringLiteral("Quarterly report draft")), false},
        {"untitled", document(words(5), QStringLiteral("Untitled")), false},
        {"titled", document(words(5), QStringLiteral("  Quarterly report draft\n")), true},
        {"title is the app", document(words(5), QStringLiteral("Writer")), false},
        {"no title", document(words(5), std::nullopt), false},
        {"chat with a conversation", typedLook(), true},
        {"chat without", with(typedLook(), [](WritingLook& l) { l.nearby = words(19); }), false},
    };
    for (const auto& [name, look, enough] : cases) {
        EXPECT_EQ(WritingSuggestions::hasEnoughToDraft(look), enough) << name;
    }
}

TEST(WritingSuggestionsKindTest, TerminalLinesSplitAtTheirPrompt)
{
    using Prompt = WritingSuggestions::TerminalPrompt;
    EXPECT_EQ(WritingSuggestions::terminalPrompt(QStringLiteral("out\n\u2502 \u276F git st")),
              (Prompt {QStringLiteral("\u2502 \u276F git st"), QStringLiteral("git st"), QStringLiteral("out\n")}));
    EXPECT_EQ(WritingSuggestions::terminalPrompt(QStringLiteral("$ make")),
              (Prompt {QStringLiteral("$ make"), QStringLiteral("make"), QString()}));
    EXPECT_EQ(WritingSuggestions::terminalPrompt(QStringLiteral("a\r\n% ")),
              (Prompt {QStringLiteral("% "), QString(), QStringLiteral("a\r\n")}));

    const std::vector<std::pair<QString, bool>> prompts {
        {QStringLiteral("  $ "), true},
        {QStringLiteral("\u2502 \u276F"), true},
        {QStringLiteral("| > echo"), true},
        {QStringLiteral("$ls"), false},
        {QStringLiteral("\u2502 \u2502"), false},
        {QStringLiteral("output"), false},
        {QString(), false},
    };
    for (const auto& [line, hasPrompt] : prompts) {
        EXPECT_EQ(WritingSuggestions::hasTerminalInputPrompt(line), hasPrompt) << line.toStdString();
    }
}

TEST(WritingSuggestionsKindTest, CharacterClassesJudgeWholeCharacters)
{
    EXPECT_TRUE(WritingSuggestions::isBlank(QString()));
    EXPECT_TRUE(WritingSuggestions::isBlank(QStringLiteral(" \r\n\u2028\u200D\uFEFF")));
    EXPECT_FALSE(WritingSuggestions::isBlank(QStringLiteral(" .")));
    EXPECT_TRUE(WritingSuggestions::isInvisible(QStringLiteral("\u2060")));
    EXPECT_FALSE(WritingSuggestions::isInvisible(QStringLiteral(" ")));
    EXPECT_TRUE(WritingSuggestions::isFrame(QStringLiteral("\u2588")));
    EXPECT_FALSE(WritingSuggestions::isFrame(QStringLiteral("\u25A0")));
    EXPECT_TRUE(WritingSuggestions::isLineBreak(QStringLiteral("\r\n")));
}

TEST(WritingSuggestionsSpellingTest, LanguagesFollowThePreferredOrderWithFallbacks)
{
    const QStringList offered {QStringLiteral("de_DE"), QStringLiteral("en_GB"), QStringLiteral("en_US"),
                               QStringLiteral("nb"),    QStringLiteral("nb_NO"), QStringLiteral("sv")};
    const std::vector<std::tuple<QStringList, QString, QStringList>> cases {
        {{"nb-NO", "en-GB"}, "C", {"nb_NO", "en_GB"}},
        {{"nb-XX", "en-GB"}, "C", {"nb", "en_GB"}},
        {{"no-NO"}, "C", {"nb"}},
        {{"sv-SE", "sv-FI", "de-DE", "en-AU", "nb-NO"}, "C", {"sv", "de_DE", "nb_NO"}},
        {{"de-DE", "en-GB", "en-US", "sv", "nb-NO"}, "C", {"de_DE", "en_GB", "en_US", "sv"}},
        {{"fi-FI"}, "de_DE", {"de_DE"}},
        {{}, "fi_FI", {"en_GB"}},
    };
    for (const auto& [preferred, locale, expected] : cases) {
        EXPECT_EQ(WritingSuggestions::spellingLanguages(offered, preferred, locale), expected)
            << preferred.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(WritingSuggestions::spellingLanguages({QStringLiteral("fi")}, {}, QStringLiteral("C")).isEmpty());
}

TEST(WritingSuggestionsSpellingTest, PiecesContinueAWordOnlyWhenTheyFormOne)
{
    const QSet<QString> known {QStringLiteral("hello"),    QStringLiteral("dog"), QStringLiteral("house"),
                               QStringLiteral("doghouse"), QStringLiteral("new"), QStringLiteral("newyork"),
                               QStringLiteral("player"),   QStringLiteral("meet")};
    const WritingSuggestions::WordTest isWord = [&](const QString& word) { return known.contains(word); };
    const std::vector<std::tuple<QString, QString, bool>> cases {
        {"hel", "lo", true},      {"dog", "house", false}, {"12", "34", true},         {"", "7", true},
        {"mp3", "player", false}, {"new", "York", false},  {"meet", "meeting", false}, {"hel", "p", false},
    };
    for (const auto& [left, right, continues] : cases) {
        EXPECT_EQ(WritingSuggestions::continuesWord(left, right, isWord), continues)
            << left.toStdString() << "+" << right.toStdString();
    }
}

TEST(WritingSuggestionsSpellingTest, TheSystemSpellCheckerDecidesRealWords)
{
    if (!EnchantSpellChecker::shared().availableDictionaries().contains(QStringLiteral("en_US"))) {
        GTEST_SKIP() << "no en_US dictionary";
    }
    const WritingSuggestions::WordTest english = [](const QString& word) {
        return EnchantSpellChecker::shared().knows(word, QStringLiteral("en_US"));
    };
    EXPECT_TRUE(WritingSuggestions::continuesWord(QStringLiteral("hel"), QStringLiteral("lo"), english));
    EXPECT_FALSE(WritingSuggestions::continuesWord(QStringLiteral("dog"), QStringLiteral("house"), english));
    EXPECT_FALSE(WritingSuggestions::continuesWord(QStringLiteral("new"), QStringLiteral("York"), english));

    const QStringList& languages = WritingSuggestions::spellingLanguages();
    EXPECT_LE(languages.size(), 4);
    if (languages.contains(QStringLiteral("en_US"))) {
        EXPECT_TRUE(WritingSuggestions::isKnownWord(QStringLiteral("hello")));
        EXPECT_FALSE(WritingSuggestions::isKnownWord(QStringLiteral("helllo")));
    }
}
