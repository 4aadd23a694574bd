#include "Models/StyleExample.h"
#include "Models/StyleGuide.h"
#include "Models/StyleLearningRun.h"
#include "Models/StyleProfile.h"
#include "Support/JsonReads.h"
#include "Support/StoredDates.h"

#include <gtest/gtest.h>

namespace {

const LearningScope chatEnglish(InterfaceSurface::chat, QStringLiteral("en"));

}

TEST(StyleProfile, TraitsAreNamedAndShown)
{
    const std::pair<StyleTrait, const char*> names[] = {
        {StyleTrait::finalPeriod, "Full stop at the end"},
        {StyleTrait::initialCapital, "Capital first letter"},
        {StyleTrait::paragraphBreaks, "Paragraphs in longer text"},
        {StyleTrait::bulletLists, "Bullet lists"},
    };
    ASSERT_EQ(std::size(names), allStyleTraits.size());
    for (std::size_t index = 0; index < allStyleTraits.size(); ++index) {
        EXPECT_EQ(allStyleTraits[index], names[index].first) << "the cases keep their order";
        EXPECT_EQ(displayName(names[index].first), QString::fromUtf8(names[index].second));
    }
    EXPECT_EQ(Json::json(StyleTrait::paragraphBreaks), "paragraphBreaks");
}

TEST(StyleProfile, EstimatesGiveEvidenceAndASmoothedShare)
{
    TraitEstimate estimate(storedDate(5));
    EXPECT_EQ(estimate.evidence(), 0);
    EXPECT_DOUBLE_EQ(estimate.probability(), 0.5);
    estimate.present = 3;
    estimate.absent = 1;
    EXPECT_EQ(estimate.evidence(), 4);
    EXPECT_DOUBLE_EQ(estimate.probability(), 4.0 / 6.0);

    StyleProfile profile(chatEnglish, storedDate(5));
    EXPECT_TRUE(profile.traits.empty());
    EXPECT_EQ(profile.refinementKept, 0);
    profile.traits.emplace(QStringLiteral("finalPeriod"), estimate);
    EXPECT_EQ(profile.estimate(StyleTrait::finalPeriod), estimate);
    EXPECT_FALSE(profile.estimate(StyleTrait::bulletLists));
}

TEST(StyleProfile, ReadsStrictlyAndKeepsUnknownTraitKeys)
{
    const auto stored = Json::json::parse(R"({"scope":{"surface":"chat","language":"en"},
        "traits":{"finalPeriod":{"present":3,"absent":1,"updatedAt":10},"emojiUse":{"present":1,"absent":0,
        "updatedAt":10}},"refinementKept":2.5,"refinementUndone":0,"updatedAt":10})");
    const auto profile = stored.get<StyleProfile>();
    EXPECT_EQ(profile.traits.size(), 2u);
    EXPECT_TRUE(profile.traits.contains(QStringLiteral("emojiUse"))) << "kept, though estimate() never returns it";
    EXPECT_EQ(Json::json(profile), stored);

    for (const char* key : {"scope", "traits", "refinementKept", "refinementUndone", "updatedAt"}) {
        Json::json without = stored;
        without.erase(key);
        EXPECT_FALSE(reads<StyleProfile>(without)) << key;
    }
    Json::json badEstimate = stored;
    badEstimate["traits"]["finalPeriod"].erase("absent");
    EXPECT_FALSE(reads<StyleProfile>(badEstimate)) << "an estimate that cannot be read fails the profile";
}

TEST(StyleProfile, ProfileAndGuideOfAScopeShareTheirIdentifier)
{
    const StyleProfile profile(chatEnglish, storedDate(1));
    const StyleGuide guide {chatEnglish, {QStringLiteral("Keep it short.")}, storedDate(2), std::nullopt};
    EXPECT_EQ(profile.id(), guide.id());
    EXPECT_EQ(profile.id(), "chat.en");

    StyleProfile upper = profile;
    upper.scope.language = QStringLiteral("EN");
    EXPECT_NE(upper.id(), profile.id());
}

TEST(StyleExample, RoundTripsWithoutAHistoryEntry)
{
    const StyleExample example(chatEnglish, std::nullopt, QStringLiteral("see you"), QStringLiteral("See you!"),
                               storedDate(20));
    EXPECT_FALSE(example.id.isNull());
    const Json::json json = example;
    EXPECT_FALSE(json.contains("historyID"));
    EXPECT_EQ(json.size(), 5u);
    EXPECT_EQ(json.get<StyleExample>(), example);

    StyleExample linked = example;
    linked.historyID = QUuid::createUuid();
    EXPECT_NE(linked, example);
    EXPECT_EQ(Json::json(linked).get<StyleExample>(), linked);
    Json::json withoutFinished = json;
    withoutFinished.erase("finished");
    EXPECT_FALSE(reads<StyleExample>(withoutFinished));
}

TEST(StyleGuide, RoundTripsAndFailsOnAnIncompleteCheck)
{
    const StyleGuide restored {
        chatEnglish, {QStringLiteral("Short lines."), QStringLiteral("No greeting.")}, storedDate(30), std::nullopt};
    const Json::json json = restored;
    EXPECT_FALSE(json.contains("check"));
    EXPECT_EQ(json.get<StyleGuide>(), restored);

    StyleGuide checked = restored;
    checked.check = StyleGuideCheck {6, 14.5, 9.25};
    const Json::json checkedJson = checked;
    EXPECT_EQ(checkedJson["check"], Json::json::parse(R"({"samples":6,"before":14.5,"after":9.25})"));
    EXPECT_EQ(checkedJson.get<StyleGuide>(), checked);

    StyleGuide otherSamples = checked;
    otherSamples.check->samples = 7;
    EXPECT_NE(otherSamples, checked);
    EXPECT_NE(restored, checked) << "absent equals absent only";

    Json::json incomplete = checkedJson;
    incomplete["check"].erase("after");
    EXPECT_FALSE(reads<StyleGuide>(incomplete));
    Json::json notesAsText = json;
    notesAsText["notes"] = "Short lines.";
    EXPECT_FALSE(reads<StyleGuide>(notesAsText));
}

TEST(StyleLearningRun, StoresItsOutcomeByName)
{
    const std::pair<StyleLearningOutcome, const char*> names[] = {
        {StyleLearningOutcome::updated, "updated"},
        {StyleLearningOutcome::rejected, "rejected"},
        {StyleLearningOutcome::unchanged, "unchanged"},
        {StyleLearningOutcome::failed, "failed"},
    };
    for (const auto& [outcome, name] : names) {
        const StyleLearningRun run {chatEnglish, storedDate(40), outcome, QStringLiteral("Nothing new.")};
        const Json::json json = run;
        EXPECT_EQ(json["outcome"], name);
        EXPECT_EQ(json.get<StyleLearningRun>(), run);
    }
    auto unknown = Json::json(StyleLearningRun {chatEnglish, storedDate(40), StyleLearningOutcome::failed, {}});
    unknown["outcome"] = "skipped";
    EXPECT_FALSE(reads<StyleLearningRun>(unknown));
}
