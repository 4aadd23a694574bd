#include "Services/Companion/WritingSuggestionEcho.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/LLMPostProcessingError.h"

#include <QSet>
#include <gtest/gtest.h>
#include <vector>

namespace {

using WritingSuggestions::Abstention;
using WritingSuggestions::Kind;

// A small dictionary in place of the system spell checker, so the join rules are tested alone.
bool isWord(const QString& word)
{
    static const QSet<QString> known {QStringLiteral("hello"), QStringLiteral("meet"), QStringLiteral("meeting"),
                                      QStringLiteral("the"), QStringLiteral("we")};
    return known.contains(word.toLower());
}

struct CleanCase {
    const char* name;
    QString reply;
    Kind kind;
    QString before;
    QString after;
    QString selected;
    bool oneLine;
    bool screenContinuation;
    std::optional<QString> expected;
};

std::optional<QString> cleaned(const CleanCase& example)
{
    return WritingSuggestions::clean(example.reply, example.kind, example.before, example.after, example.selected,
                                     example.oneLine, example.screenContinuation, isWord);
}

std::optional<LLMPostProcessingError::Case> abstentionError(const QString& reply)
{
    try {
        WritingSuggestions::abstention(reply);
    } catch (const LLMPostProcessingError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

}

TEST(WritingSuggestionsCleaningTest, AbstentionsAreExactMarkersPastReasoningFencesAndQuotes)
{
    const std::vector<std::pair<QString, std::optional<Abstention>>> answers {
        {QStringLiteral("[TARVIK_NOTHING_TO_ADD]"), Abstention::nothingToAdd},
        {QStringLiteral(" \"[TARVIK_NOTHING_TO_ADD]\"\n"), Abstention::nothingToAdd},
        {QStringLiteral("<think>The writer is done.</think>\n[TARVIK_INSUFFICIENT_CONTEXT]"),
         Abstention::insufficientContext},
        {QStringLiteral("```\n[TARVIK_NOTHING_TO_ADD]\n```"), Abstention::nothingToAdd},
        {QStringLiteral("See you on Friday."), std::nullopt},
        {QStringLiteral("\"\""), std::nullopt},
    };
    for (const auto& [reply, expected] : answers) {
        EXPECT_EQ(WritingSuggestions::abstention(reply), expected) << reply.toStdString();
    }
    using Case = LLMPostProcessingError::Case;
    EXPECT_EQ(abstentionError(QStringLiteral("[TARVIK_NOTHING_TO_ADD].")), Case::rejectedOutput);
    EXPECT_EQ(abstentionError(QStringLiteral("[TARVIK_NOTHNG_TO_ADD]")), Case::rejectedOutput);
    EXPECT_EQ(abstentionError(QStringLiteral(" \n\u200B ")), Case::invalidResponse);
    EXPECT_EQ(abstentionError(QStringLiteral("<think>Long thought</think>```\n```")), Case::invalidResponse);
}

TEST(WritingSuggestionsCleaningTest, RepliesAreCleanedEchoesRemovedAndJoinsFitted)
{
    const QString longReply(4000, QLatin1Char('a'));
    const std::vector<CleanCase> cases {
        {"a marker is never shown",
         QStringLiteral("Sure. [TARVIK_NOTHING_TO_ADD]"),
         Kind::draft,
         {},
         {},
         {},
         false,
         false,
         std::nullopt},
        {"a draft keeps its leading space",
         QStringLiteral(" and then we left.\n\n"),
         Kind::draft,
         QStringLiteral("We came"),
         {},
         {},
         false,
         false,
         QStringLiteral(" and then we left.")},
        {"a reply is trimmed",
         QStringLiteral(" and then we left.\n\n"),
         Kind::reply,
         {},
         {},
         {},
         false,
         false,
         QStringLiteral("and then we left.")},
        {"quotes come off",
         QStringLiteral("\"See you then\""),
         Kind::reply,
         {},
         {},
         {},
         false,
         false,
         QStringLiteral("See you then")},
        {"two quotes stay", QStringLiteral("\"\""), Kind::reply, {}, {}, {}, false, false, QStringLiteral("\"\"")},
        {"straight around curly",
         QStringLiteral("\"\u201CHi\u201D\""),
         Kind::reply,
         {},
         {},
         {},
         false,
         false,
         QStringLiteral("Hi")},
        {"curly around straight",
         QStringLiteral("\u201C\"Hi\"\u201D"),
         Kind::reply,
         {},
         {},
         {},
         false,
         false,
         QStringLiteral("\"Hi\"")},
        {"doubled straight",
         QStringLiteral("\"\"Hi\"\""),
         Kind::reply,
         {},
         {},
         {},
         false,
         false,
         QStringLiteral("\"Hi\"")},
        {"a repeated word",
         QStringLiteral("the update yesterday"),
         Kind::draft,
         QStringLiteral("Thanks for the"),
         {},
         {},
         false,
         false,
         QStringLiteral(" update yesterday")},
        {"an unfinished word restated",
         QStringLiteral("meeting room at ten"),
         Kind::draft,
         QStringLiteral("I will be there in the mee"),
         {},
         {},
         false,
         false,
         QStringLiteral("ting room at ten")},
        {"a finished word is not restated",
         QStringLiteral("meeting room at ten"),
         Kind::draft,
         QStringLiteral("I will be there in the meet"),
         {},
         {},
         false,
         false,
         QStringLiteral(" meeting room at ten")},
        {"a word finished",
         QStringLiteral("lo there"),
         Kind::draft,
         QStringLiteral("hel"),
         {},
         {},
         false,
         false,
         QStringLiteral("lo there")},
        {"an unfinished word echoed",
         QStringLiteral("Hello"),
         Kind::draft,
         QStringLiteral("Hel"),
         {},
         {},
         false,
         false,
         QStringLiteral("lo")},
        {"a whole one-word echo",
         QStringLiteral("Hello there"),
         Kind::draft,
         QStringLiteral("Hello"),
         {},
         {},
         false,
         false,
         QStringLiteral(" there")},
        {"a space after a sentence",
         QStringLiteral("Next we"),
         Kind::draft,
         QStringLiteral("Done."),
         {},
         {},
         false,
         false,
         QStringLiteral(" Next we")},
        {"no space before a parenthesis",
         QStringLiteral("(see above)"),
         Kind::draft,
         QStringLiteral("Done"),
         {},
         {},
         false,
         false,
         QStringLiteral("(see above)")},
        {"a space before the next word",
         QStringLiteral("hello"),
         Kind::draft,
         QStringLiteral("Say "),
         QStringLiteral("world"),
         {},
         false,
         false,
         QStringLiteral("hello ")},
        {"the space already there",
         QStringLiteral("hello"),
         Kind::draft,
         QStringLiteral("Say "),
         QStringLiteral(" world"),
         {},
         false,
         false,
         QStringLiteral("hello")},
        {"an echo of the sentence end",
         QStringLiteral("send the invoice by Friday"),
         Kind::draft,
         QStringLiteral("Please send the invoice"),
         {},
         {},
         false,
         false,
         QStringLiteral(" by Friday")},
        {"a restated beginning",
         QStringLiteral("Hi Anna, thanks for the notes and the plan"),
         Kind::draft,
         QStringLiteral("Hi Anna, thanks for the notes. I will"),
         {},
         {},
         false,
         false,
         std::nullopt},
        {"a finished word extended",
         QStringLiteral("the meeting tomorrow"),
         Kind::draft,
         QStringLiteral("see you at the meet "),
         {},
         {},
         false,
         false,
         std::nullopt},
        {"an echoed greeting and its line breaks",
         QStringLiteral("Hi Anna,\n\nThanks for the notes"),
         Kind::draft,
         QStringLiteral("Hi Anna,\n\n"),
         {},
         {},
         false,
         false,
         QStringLiteral("Thanks for the notes")},
        {"a screen continuation mid-sentence",
         QStringLiteral("\n\n  and more"),
         Kind::draft,
         QStringLiteral("so we"),
         {},
         {},
         false,
         true,
         QStringLiteral(" and more")},
        {"a screen continuation after a sentence",
         QStringLiteral("\n\nNext part"),
         Kind::draft,
         QStringLiteral("Done."),
         {},
         {},
         false,
         true,
         QStringLiteral("\n\nNext part")},
        {"a screen continuation repeating what follows",
         QStringLiteral("on Monday. See you soon"),
         Kind::draft,
         QStringLiteral("We met"),
         QStringLiteral("See you soon!"),
         {},
         false,
         true,
         QStringLiteral(" on Monday. ")},
        {"a rewrite before a comma",
         QStringLiteral("Thank you for your help."),
         Kind::rewrite,
         {},
         QStringLiteral(", and more"),
         QStringLiteral("Thanks for the help"),
         false,
         false,
         QStringLiteral("Thank you for your help")},
        {"a rewrite of a sentence with its own mark",
         QStringLiteral("Thank you."),
         Kind::rewrite,
         {},
         QStringLiteral("."),
         QStringLiteral("Thanks."),
         false,
         false,
         QStringLiteral("Thank you.")},
        {"a rewrite in the selection's spacing",
         QStringLiteral("term"),
         Kind::rewrite,
         {},
         {},
         QStringLiteral(" word \n"),
         false,
         false,
         QStringLiteral(" term \n")},
        {"one line",
         QStringLiteral("  first line\n  second line\n\n third"),
         Kind::draft,
         QStringLiteral("Note:"),
         {},
         {},
         true,
         false,
         QStringLiteral("  first line second line third")},
        {"a long reply", longReply, Kind::reply, {}, {}, {}, false, false, longReply.left(3500)},
        {"a rewrite as long as twice the selection",
         longReply,
         Kind::rewrite,
         {},
         {},
         QString(1900, QLatin1Char('b')),
         false,
         false,
         longReply.left(3800)},
        {"nothing left", QStringLiteral(" \n "), Kind::draft, QStringLiteral("Hi"), {}, {}, false, false, std::nullopt},
    };
    for (const CleanCase& example : cases) {
        const std::optional<QString> result = cleaned(example);
        EXPECT_EQ(result, example.expected)
            << example.name << ": " << result.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(WritingSuggestionsCleaningTest, EchoesCompareNormalizedTextButCutTheReplyAsItCame)
{
    EXPECT_EQ(WritingSuggestionEcho::removing(QStringLiteral("PLEASE  send\u200B the Invoice today"),
                                              QStringLiteral("please send the invoice")),
              QStringLiteral(" today"));
    EXPECT_EQ(WritingSuggestionEcho::removing(QStringLiteral("anything"), QStringLiteral(" \u200B")),
              QStringLiteral("anything"));
    EXPECT_EQ(
        WritingSuggestionEcho::removingSuffix(QStringLiteral("we can meet. Best, Ann"), QStringLiteral("Best, Ann")),
        QStringLiteral("we can meet."));
    // A one-word overlap that is not all of the text after is no echo; the mark after is not doubled.
    EXPECT_EQ(WritingSuggestionEcho::removingSuffix(QStringLiteral("see you soon."), QStringLiteral(". soon after")),
              QStringLiteral("see you soon"));
    EXPECT_EQ(WritingSuggestionEcho::removingSuffix(QStringLiteral("Best"), QStringLiteral("Best")), QString());
}

TEST(WritingSuggestionsCleaningTest, PartsOfAShownSuggestion)
{
    const QString shown = QStringLiteral("hello world");
    EXPECT_EQ(WritingSuggestions::remainder(shown, QString()), shown);
    EXPECT_EQ(WritingSuggestions::remainder(shown, QStringLiteral("hel")), QStringLiteral("lo world"));
    EXPECT_EQ(WritingSuggestions::remainder(shown, QStringLiteral("hello ")), QStringLiteral("world"));
    EXPECT_EQ(WritingSuggestions::remainder(shown, shown), std::nullopt);
    EXPECT_EQ(WritingSuggestions::remainder(shown, QStringLiteral("help")), std::nullopt);
    EXPECT_EQ(WritingSuggestions::remainder(shown, QStringLiteral("Hel")), std::nullopt);

    const std::vector<std::pair<QString, std::optional<QString>>> sentences {
        {QStringLiteral(" It works. Next one."), QStringLiteral(" It works.")},
        {QStringLiteral("Version 3.5 is out. Yes"), QStringLiteral("Version 3.5 is out.")},
        {QStringLiteral("He said \u201CGo!\u201D and left"), QStringLiteral("He said \u201CGo!\u201D")},
        {QStringLiteral("Use e.g.x here. Then"), QStringLiteral("Use e.g.x here.")},
        {QStringLiteral("First line\nSecond."), QStringLiteral("First line")},
        {QStringLiteral("No end here"), QStringLiteral("No end here")},
        {QStringLiteral(" \n "), std::nullopt},
    };
    for (const auto& [text, sentence] : sentences) {
        EXPECT_EQ(WritingSuggestions::nextSentence(text), sentence) << text.toStdString();
    }
    const std::vector<std::pair<QString, std::optional<QString>>> paragraphs {
        {QStringLiteral("One.\n\nTwo."), QStringLiteral("One.")},
        {QStringLiteral("\n One.\nMore.\n\nTwo."), QStringLiteral("\n One.\nMore.")},
        {QStringLiteral("One line"), QStringLiteral("One line")},
        {QStringLiteral("  "), std::nullopt},
    };
    for (const auto& [text, paragraph] : paragraphs) {
        EXPECT_EQ(WritingSuggestions::nextParagraph(text), paragraph) << text.toStdString();
    }
}
