#include "Services/Knowledge/SuggestionOutcome.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Ending = SuggestionOutcome::Ending;

SuggestionOutcome outcome(const QString& taken, std::optional<QString> sent = std::nullopt, bool unused = false)
{
    SuggestionOutcome made;
    made.suggested = "Thanks, see you on Friday.";
    made.taken = taken;
    made.sent = std::move(sent);
    made.unused = unused;
    return made;
}

// Outcomes told apart by their suggestion, "1" to "n"; the listed positions (from 1) were taken.
std::vector<SuggestionOutcome> numbered(int count, std::initializer_list<int> takenPositions)
{
    std::vector<SuggestionOutcome> outcomes;
    for (int position = 1; position <= count; ++position) {
        const bool taken = std::find(takenPositions.begin(), takenPositions.end(), position) != takenPositions.end();
        outcomes.push_back(outcome(taken ? "yes" : ""));
        outcomes.back().suggested = QString::number(position);
    }
    return outcomes;
}

QStringList suggestedOf(const std::vector<SuggestionOutcome>& outcomes)
{
    QStringList suggested;
    for (const SuggestionOutcome& each : outcomes) {
        suggested.append(each.suggested);
    }
    return suggested;
}

}

TEST(SuggestionOutcome, EndingAndChange)
{
    struct Case {
        const char* what;
        SuggestionOutcome outcome;
        Ending ending;
        bool wasChanged;
    };
    const std::vector<Case> cases = {
        {"nothing taken, draft unused", outcome("", "anything", true), Ending::notUsed, true},
        {"nothing taken", outcome("", "anything"), Ending::turnedDown, true},
        {"nothing taken, nothing sent", outcome(""), Ending::turnedDown, false},
        {"a blank taken counts as taken", outcome(" "), Ending::taken, false},
        {"taken, no sent text", outcome("See you"), Ending::taken, false},
        {"taken, then deleted", outcome("See you", " \n "), Ending::removed, true},
        {"taken, then emptied", outcome("See you", ""), Ending::removed, true},
        {"a trailing line break is no change", outcome("See you Friday.", "See you Friday.\n"), Ending::taken, false},
        {"taken and edited", outcome("See you Friday.", "See you Monday."), Ending::taken, true},
        {"letter case is a change", outcome("see you", "See you"), Ending::taken, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.outcome.ending(), c.ending) << c.what;
        EXPECT_EQ(c.outcome.wasChanged(), c.wasChanged) << c.what;
    }
}

TEST(SuggestionOutcome, EndingNames)
{
    const QStringList names = {"taken", "removed", "turnedDown", "notUsed"};
    for (std::size_t index = 0; index < allSuggestionOutcomeEndings.size(); ++index) {
        EXPECT_EQ(toRaw(allSuggestionOutcomeEndings[index]), names[static_cast<qsizetype>(index)]);
        EXPECT_EQ(fromRaw<Ending>(names[static_cast<qsizetype>(index)]), allSuggestionOutcomeEndings[index]);
    }
    EXPECT_EQ(fromRaw<Ending>("turned down"), std::nullopt);
}

TEST(SuggestionOutcome, MostTellingPrefersTakenThenLaterInInputOrder)
{
    struct Case {
        const char* what;
        std::vector<SuggestionOutcome> outcomes;
        qsizetype limit;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 4, {}},
        {"no more than the limit", numbered(3, {}), 4, {"1", "2", "3"}},
        {"exactly the limit", numbered(4, {2}), 4, {"1", "2", "3", "4"}},
        {"only the first of six taken", numbered(6, {1}), 4, {"1", "4", "5", "6"}},
        {"five turned down", numbered(5, {}), 4, {"2", "3", "4", "5"}},
        {"the second and fifth of six taken", numbered(6, {2, 5}), 4, {"2", "4", "5", "6"}},
        {"more taken than the limit", numbered(6, {1, 2, 3, 4, 5}), 2, {"4", "5"}},
        {"a limit of nothing", numbered(2, {1}), 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(suggestedOf(SuggestionOutcome::mostTelling(c.outcomes, c.limit)), c.expected) << c.what;
    }
}

TEST(WrittenMessage, StartsTypedWithoutSuggestionsAndComparesItsMap)
{
    const QUuid suggestion = QUuid::createUuid();
    WrittenMessage message;
    message.date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    message.written = "Thanks, Kari.";
    EXPECT_EQ(message.source, KnowledgeSource::typed);
    EXPECT_EQ(message.attempts, 0);
    EXPECT_TRUE(message.suggestions.empty());
    EXPECT_TRUE(message.revised.isEmpty());

    WrittenMessage revised = message;
    revised.revised.insert(suggestion, "See you Monday.");
    EXPECT_NE(revised, message);
    message.revised.insert(suggestion, "See you Monday.");
    EXPECT_EQ(revised, message);
}
