#include "Services/Learning/LearnedCorrector.h"
#include "Services/Learning/LearningTestValues.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

LearnedItem correction(const QString& heard, const QString& written,
                       LearnedItemStatus status = LearnedItemStatus::active, double evidence = 3,
                       const QString& language = "en")
{
    LearnedItem item(LearnedItemKind::correction, heard, written, language, LearningOrigin::yourEdit, learningNow);
    item.status = status;
    item.evidence = evidence;
    return item;
}

LearnedCorrector::Result correct(const QString& text, const std::vector<LearnedItem>& items,
                                 const QString& language = "en")
{
    return LearnedCorrector::apply(text, items, language, learningNow, LearnedCorrector::pattern);
}

QList<AppliedCorrection> applied(std::initializer_list<const LearnedItem*> items)
{
    QList<AppliedCorrection> corrections;
    for (const LearnedItem* item : items) {
        corrections.append({item->id, item->heard, item->written});
    }
    return corrections;
}

}

TEST(LearnedCorrector, OnlyLiveCorrectionsOfTheLanguageTakePart)
{
    LearnedItem term(LearnedItemKind::term, "teh", "teh", "en", LearningOrigin::yourEdit, learningNow);
    term.status = LearnedItemStatus::active;
    const std::vector<LearnedItem> items {term, correction("teh", "the", LearnedItemStatus::retired),
                                          correction("teh", "the", LearnedItemStatus::active, 3, "no")};
    for (const QString& text : {QString(), QString("teh cat")}) {
        const LearnedCorrector::Result result = correct(text, items);
        EXPECT_EQ(result, (LearnedCorrector::Result {text, {}, {}}));
    }
    EXPECT_TRUE(correct("teh cat", {correction("teh", "the")}, "auto").appliedCorrections.isEmpty());
}

TEST(LearnedCorrector, LongerPhrasesClaimTheirWordsFirst)
{
    const std::vector<LearnedItem> items {correction("york", "Yorkshire"), correction("new york", "New York")};
    const LearnedCorrector::Result result = correct("new york and york", items);
    EXPECT_EQ(result.text, "New York and Yorkshire");
    EXPECT_EQ(result.appliedCorrections, applied({&items[1], &items[0]}));
}

TEST(LearnedCorrector, TrialItemsOnlyPredictAndClaimNothing)
{
    const std::vector<LearnedItem> items {correction("new york", "New York", LearnedItemStatus::trial),
                                          correction("york", "Yorkshire")};
    const LearnedCorrector::Result result = correct("new york", items);
    EXPECT_EQ(result.text, "new Yorkshire");
    EXPECT_EQ(result.trialPredictions, applied({&items[0]}));
    EXPECT_EQ(result.appliedCorrections, applied({&items[1]}));
}

TEST(LearnedCorrector, MatchesWholeWordsAcrossAnyWhiteSpace)
{
    struct Case {
        QString heard;
        QString written;
        QString text;
        QString expected;
    };
    const std::vector<Case> cases {
        {"cat", "dog", "concatenate cats cat5", "concatenate cats cat5"},
        {"cat", "dog", "cat, (cat) cat's", "dog, (dog) dog's"},
        {"new york", "New York", "in New\nYork today", "in New York today"},
        {"new york", "New York", "new\t york", "New York"},
        {"a+b", "sum", "a+b and aab", "sum and aab"},
        {"a.b", "dot", "a.b and axb", "dot and axb"},
        {"  ", "nothing", "a  b", "a  b"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(correct(test.text, {correction(test.heard, test.written)}).text, test.expected)
            << test.heard.toStdString();
    }
}

TEST(LearnedCorrector, TheTranscriptsCapitalIsKept)
{
    struct Case {
        QString written;
        QString matched;
        QString expected;
    };
    const std::vector<Case> cases {
        {"the", "Teh", "The"},    {"the", "teh", "the"},    {"the", "TEH", "The"},
        {"mRNA", "Mrna", "MRNA"}, {"mRNA", "mrna", "mRNA"}, {"ßtraße", "Sstrasse", "SStraße"},
        {"iPhone", "", "iPhone"}, {"", "Teh", ""},          {"1st", "First", "1st"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(LearnedCorrector::casedReplacement(test.written, test.matched), test.expected)
            << test.matched.toStdString();
    }
}

TEST(LearnedCorrector, AMatchAlreadyWrittenClaimsWithoutAnEdit)
{
    EXPECT_EQ(correct("the mRNA test", {correction("mrna", "mRNA")}),
              (LearnedCorrector::Result {"the mRNA test", {}, {}}));

    const std::vector<LearnedItem> items {correction("test", "exam"), correction("mrna test", "mRNA test")};
    const LearnedCorrector::Result result = correct("the mRNA test", items);
    EXPECT_EQ(result.text, "the mRNA test");
    EXPECT_TRUE(result.appliedCorrections.isEmpty());
}

TEST(LearnedCorrector, EditsAreMadeFromTheEndSoEarlierRangesHold)
{
    const std::vector<LearnedItem> items {correction("teh", "the"), correction("kat", "category")};
    const LearnedCorrector::Result result = correct("teh kat teh kat", items);
    EXPECT_EQ(result.text, "the category the category");
}

TEST(LearnedCorrector, OneItemSpeaksForEachHeardText)
{
    const LearnedItem weak = correction("teh", "tea", LearnedItemStatus::active, 2);
    const LearnedItem strong = correction("teh", "the", LearnedItemStatus::active, 5);
    const LearnedItem equal = correction("teh", "ten", LearnedItemStatus::active, 5);
    const LearnedItem strongTrial = correction("teh", "tech", LearnedItemStatus::trial, 50);
    EXPECT_EQ(correct("teh", {weak, strong, equal, strongTrial}).text, "the");
    EXPECT_EQ(correct("teh", {strongTrial, weak}).text, "tea");

    // An older strong item has faded below a fresh weaker one.
    LearnedItem faded = correction("teh", "tex", LearnedItemStatus::active, 5);
    faded.updatedAt = learningNow.addSecs(-2 * 3'888'000);
    EXPECT_EQ(correct("teh", {faded, weak}).text, "tea");
}

TEST(LearnedCorrector, HeardTextsDifferingInCaseAreTriedCapitalsFirst)
{
    const std::vector<LearnedItem> items {correction("teh", "the"), correction("Teh", "The")};
    const LearnedCorrector::Result result = correct("teh Teh", items);
    EXPECT_EQ(result.text, "The The");
    EXPECT_EQ(result.appliedCorrections, applied({&items[1]}));

    const std::vector<LearnedItem> withTrial {correction("teh", "the", LearnedItemStatus::trial),
                                              correction("Teh", "The")};
    EXPECT_TRUE(correct("teh", withTrial).trialPredictions.isEmpty());
}

TEST(LearnedCorrector, PatternsNeedAWord)
{
    EXPECT_FALSE(LearnedCorrector::pattern("").has_value());
    EXPECT_FALSE(LearnedCorrector::pattern("   ").has_value());
    ASSERT_TRUE(LearnedCorrector::pattern(" new  york ").has_value());
    EXPECT_TRUE(LearnedCorrector::pattern(" new  york ")->findsMatch("NEW YORK"));
}
