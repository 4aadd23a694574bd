#include "KnowledgeStoreTestValues.h"

#include <array>
#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;

namespace {

KnowledgeEvidence typedOn(double daysAgo, const QString& app = "Mail")
{
    return {daysBefore(daysAgo), KnowledgeSource::typed, app, InterfaceSurface::chat, std::nullopt,
            std::nullopt,        EvidenceCause::message};
}

}

TEST(KnowledgeStoreRoutines, MergedAliasesAreTrimmedDistinctAndAtMostSix)
{
    struct Case {
        const char* what;
        QStringList first;
        QStringList second;
        QStringList merged;
    };
    const std::vector<Case> cases = {
        {"padded, the subject in other forms, then a new alias",
         {"  Proj X ", "atlas"},
         {"Atlas", "ÁTLAS", "Billing"},
         {"Proj X", "Billing"}},
        {"the first written form wins", {"Kaffe"}, {"KAFFE", "kaffe "}, {"Kaffe"}},
        {"blanks go", {" ", ""}, {"\n"}, {}},
        {"seven distinct aliases", {"A1", "A2", "A3", "A4"}, {"A5", "A6", "A7"}, {"A1", "A2", "A3", "A4", "A5", "A6"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(KnowledgeStore::merged(test.first, test.second, "Atlas"), test.merged);
    }
}

TEST(KnowledgeStoreRoutines, NamePartsOfASubjectBecomeAliases)
{
    struct Case {
        const char* what;
        QString subject;
        QStringList aliases;
        QStringList result;
    };
    const std::vector<Case> cases = {
        {"a first name and a hyphenated surname", "Anna Berg-Lund", {}, {"Anna", "Berg-Lund"}},
        {"a short lower-case particle is passed over", "Ludwig van Beethoven", {}, {"Ludwig", "Beethoven"}},
        {"short, digits and lower case are not names", "Jo Agent007 smith Émile", {"Jo"}, {"Jo", "Émile"}},
        {"one word leaves the aliases alone", "  Anna ", {" anna ", "Anna"}, {" anna ", "Anna"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KnowledgeEntry person = note(1, KnowledgeKind::person, test.subject, "A person.");
        person.aliases = test.aliases;
        EXPECT_EQ(KnowledgeStore::withNameParts(person), test.result);
    }
}

TEST(KnowledgeStoreRoutines, Summaries)
{
    struct Case {
        std::array<qint64, 5> counts;
        QString summary;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 0}, "Nothing new to note."},
        {{1, 0, 0, 0, 0}, "1 new note."},
        {{2, 1, 0, 0, 0}, "2 new notes, 1 note updated."},
        {{2, 0, 1, 0, 1}, "2 new notes, 1 note confirmed, 1 change held back to see if it lasts."},
        {{0, 0, 0, 3, 2}, "3 notes removed, 2 changes held back to see if they last."},
        {{0, 2, 12, 1, 0}, "2 notes updated, 12 notes confirmed, 1 note removed."},
    };
    for (const Case& test : cases) {
        const auto [added, changed, confirmed, removed, held] = test.counts;
        EXPECT_EQ(KnowledgeStore::summary(added, changed, confirmed, removed, held), test.summary);
    }
}

TEST(KnowledgeStoreRoutines, EvidenceKeepsTheEightNewestDistinctItems)
{
    KnowledgeEntry full = note(1, KnowledgeKind::habit, "Coffee", "Drinks coffee.");
    for (int day = 8; day >= 1; --day) {
        full.evidence.push_back(typedOn(day));
    }
    const std::vector<KnowledgeEvidence> eight = full.evidence;

    KnowledgeEvidence dictatedAgain = typedOn(4);
    dictatedAgain.source = KnowledgeSource::dictated;
    KnowledgeEntry once = full;
    once.evidence.back() = dictatedAgain;
    KnowledgeStore::add({typedOn(9), dictatedAgain}, once);
    EXPECT_EQ(once.evidence.size(), 8u);
    EXPECT_TRUE(once.learnedFromDictation);

    KnowledgeStore::add({typedOn(9)}, full);
    EXPECT_EQ(full.evidence, eight);

    KnowledgeStore::add({typedOn(0.5), typedOn(2, "Slack"), typedOn(0.5)}, full);
    ASSERT_EQ(full.evidence.size(), 8u);
    EXPECT_EQ(full.evidence.front(), typedOn(6));
    EXPECT_EQ(full.evidence[5], typedOn(2, "Slack"));
    EXPECT_EQ(full.evidence.back(), typedOn(0.5));
}

TEST(KnowledgeStoreRoutines, UniqueAndSpelledCounts)
{
    EXPECT_EQ(KnowledgeStore::unique({"in Mail", "in mail", "in Mail", "to Anna", ""}),
              (QStringList {"in Mail", "in mail", "to Anna", ""}));
    const std::vector<std::pair<qint64, QString>> spelled = {{-2, "-2"},   {0, "0"},   {1, "1"}, {2, "two"},
                                                             {3, "three"}, {6, "six"}, {7, "7"}, {12, "12"}};
    for (const auto& [count, text] : spelled) {
        EXPECT_EQ(KnowledgeStore::spelled(count), text) << count;
    }
}
