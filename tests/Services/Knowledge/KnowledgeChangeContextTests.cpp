#include "Services/Knowledge/KnowledgeChangeContext.h"

#include <gtest/gtest.h>

namespace {

KnowledgeEvidence item(KnowledgeSource source, std::optional<QString> person = std::nullopt,
                       std::optional<QString> app = std::nullopt, std::optional<EvidenceCause> cause = std::nullopt)
{
    return KnowledgeEvidence {QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC),
                              source,
                              std::move(app),
                              std::nullopt,
                              std::nullopt,
                              std::move(person),
                              cause};
}

constexpr auto typed = KnowledgeSource::typed;
constexpr auto dictated = KnowledgeSource::dictated;

}

TEST(KnowledgeChangeContext, AfterTellsWhatToWhomAndWhere)
{
    struct Case {
        const char* what;
        std::vector<KnowledgeEvidence> evidence;
        std::optional<QString> after;
    };
    const std::vector<Case> cases = {
        {"no evidence", {}, std::nullopt},
        {"one typed message to Anna in Mail", {item(typed, "Anna", "Mail")}, "after a message to Anna in Mail"},
        {"one dictation nowhere known", {item(dictated)}, "after a dictation"},
        {"three messages to two people in two apps",
         {item(typed, "Anna", "Mail"), item(typed, "Ola", "Slack"), item(typed, "anna", "Mail")},
         "after 3 messages to 2 people in Mail and Slack"},
        {"apps that differ in letter case name the first form",
         {item(dictated, std::nullopt, "Mail"), item(dictated, std::nullopt, "MAIL")},
         "after 2 dictations in Mail"},
        {"messages and a dictation",
         {item(typed, std::nullopt, "Mail"), item(dictated, std::nullopt, "Notes"), item(typed, std::nullopt, "Slack"),
          item(typed, std::nullopt, "Teams")},
         "after 3 messages and 1 dictation in 4 apps"},
        {"a changed suggestion tells most",
         {item(typed, "Anna", "Mail", EvidenceCause::draftNotUsed), item(dictated),
          item(typed, "Anna", "Mail", EvidenceCause::suggestionChanged)},
         "after you rewrote a draft to Anna in Mail"},
        {"an own text instead of a draft",
         {item(typed, std::nullopt, std::nullopt, EvidenceCause::turnedDown),
          item(typed, std::nullopt, std::nullopt, EvidenceCause::draftNotUsed)},
         "after you wrote your own text instead of a draft"},
        {"a turned-down suggestion",
         {item(typed, std::nullopt, "Mail", EvidenceCause::turnedDown)},
         "after you turned down a suggestion in Mail"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeChangeContext::after(c.evidence), c.after) << c.what;
    }
}

TEST(KnowledgeChangeContext, ListNamesAppsFromFourOn)
{
    EXPECT_EQ(KnowledgeChangeContext::list({}), "");
    EXPECT_EQ(KnowledgeChangeContext::list({"Mail"}), "Mail");
    EXPECT_EQ(KnowledgeChangeContext::list({"Mail", "Slack"}), "Mail and Slack");
    EXPECT_EQ(KnowledgeChangeContext::list({"Mail", "Slack", "Notes"}), "Mail, Slack, and Notes");
    EXPECT_EQ(KnowledgeChangeContext::list({"Mail", "Slack", "Notes", "Teams", "Signal"}), "5 apps");
}
