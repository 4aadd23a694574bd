#include "Models/LearnedItem.h"
#include "Models/RetiredReason.h"
#include "Support/StoredDates.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString itemId = QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");

LearnedItem fullItem()
{
    LearnedItem item;
    item.id = QUuid::fromString(itemId.toLower());
    item.kind = LearnedItemKind::term;
    item.heard = QStringLiteral("kubernetes");
    item.written = QStringLiteral("Kubernetes");
    item.language = QStringLiteral("en");
    item.origin = LearningOrigin::refinement;
    item.status = LearnedItemStatus::retired;
    item.evidence = 2.25;
    item.dictations = 3;
    item.days = {QStringLiteral("2026-11-30"), QStringLiteral("2026-12-01")};
    item.confirmations = 4;
    item.contradictions = 1;
    item.reverts = 2;
    item.misfires = 5;
    item.firstSeen = storedDate(1.5);
    item.lastSeen = storedDate(86'400.25);
    item.updatedAt = storedDate(86'400.75);
    item.retiredReason = sentence(RetiredReason::undoneTwice);
    item.removedByUser = true;
    item.isWordSwap = false;
    return item;
}

// The stored form of a minimal item; each failing case below changes one thing in it.
Json::json storedItem()
{
    return Json::json::parse(R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"correction","heard":"cooper",
        "written":"Kuber","language":"en","origin":"yourEdit","status":"trial","evidence":0.5,"dictations":1,
        "days":["2026-12-01"],"confirmations":0,"contradictions":0,"reverts":0,"misfires":0,"firstSeen":10,
        "lastSeen":10,"updatedAt":10,"removedByUser":false})");
}

}

TEST(LearnedItem, ANewItemIsOnTrialWithNoSupportAndEveryDateNow)
{
    const QDateTime now = storedDate(815'000'000.5);
    const LearnedItem item(LearnedItemKind::correction, QStringLiteral("cooper"), QStringLiteral("Kuber"),
                           QStringLiteral("nb"), LearningOrigin::yourEdit, now);

    EXPECT_FALSE(item.id.isNull());
    EXPECT_EQ(item.kind, LearnedItemKind::correction);
    EXPECT_EQ(item.heard, "cooper");
    EXPECT_EQ(item.written, "Kuber");
    EXPECT_EQ(item.language, "nb");
    EXPECT_EQ(item.origin, LearningOrigin::yourEdit);
    EXPECT_EQ(item.status, LearnedItemStatus::trial);
    EXPECT_EQ(item.evidence, 0);
    EXPECT_EQ(item.dictations, 0);
    EXPECT_TRUE(item.days.isEmpty());
    EXPECT_EQ(item.confirmations, 0);
    EXPECT_EQ(item.contradictions, 0);
    EXPECT_EQ(item.reverts, 0);
    EXPECT_EQ(item.misfires, 0);
    EXPECT_EQ(item.firstSeen, now);
    EXPECT_EQ(item.lastSeen, now);
    EXPECT_EQ(item.updatedAt, now);
    EXPECT_FALSE(item.retiredReason);
    EXPECT_FALSE(item.removedByUser);
    EXPECT_FALSE(item.isWordSwap);

    const LearnedItem another(LearnedItemKind::correction, item.heard, item.written, item.language, item.origin, now);
    EXPECT_NE(another.id, item.id) << "every new item gets a fresh identifier";
}

TEST(LearnedItem, RetiredReasonsAreTheSentencesTheScreensShow)
{
    const std::pair<RetiredReason, const char*> sentences[] = {
        {RetiredReason::removedByUser, "Removed by you."},
        {RetiredReason::madeDictionaryRule, "Now one of your dictionary rules."},
        {RetiredReason::undoneTwice, "You undid this change twice."},
        {RetiredReason::misfired, "It appeared in transcripts where you had not said it."},
        {RetiredReason::originalKept, "You kept the original wording in later dictations."},
        {RetiredReason::notSeenForSixMonths, "Not seen for six months."},
    };
    ASSERT_EQ(std::size(sentences), allRetiredReasons.size());
    for (const auto& [reason, text] : sentences) {
        EXPECT_EQ(sentence(reason), QString::fromUtf8(text));
    }
}

TEST(LearnedItem, EnumerationsAreStoredByTheirCaseNames)
{
    EXPECT_EQ(Json::json(LearnedItemStatus::trial), "trial");
    EXPECT_EQ(Json::json(LearnedItemStatus::active), "active");
    EXPECT_EQ(Json::json(LearnedItemStatus::retired), "retired");
    EXPECT_EQ(Json::json(LearnedItemKind::correction), "correction");
    EXPECT_EQ(Json::json(LearnedItemKind::term), "term");
    EXPECT_EQ(Json::json(LearningOrigin::yourEdit), "yourEdit");
    EXPECT_EQ(Json::json(LearningOrigin::refinement), "refinement");
    for (const LearnedItemStatus status : allLearnedItemStatuses) {
        EXPECT_EQ(fromRaw<LearnedItemStatus>(toRaw(status)), status);
    }
    EXPECT_FALSE(fromRaw<LearnedItemStatus>(QStringLiteral("Active")));
    EXPECT_FALSE(fromRaw<LearningOrigin>(QStringLiteral("your_edit")));
}

TEST(LearnedItem, MatchesOnlyItsExactLanguage)
{
    LearnedItem item;
    item.language = QStringLiteral("en");
    EXPECT_TRUE(item.matches(QStringLiteral("en")));
    EXPECT_FALSE(item.matches(QStringLiteral("en-US"))) << "no folding of the region";
    EXPECT_FALSE(item.matches(QStringLiteral("EN"))) << "no folding of letter case";
    EXPECT_FALSE(item.matches(QStringLiteral("en ")));
    EXPECT_FALSE(item.matches(QStringLiteral("auto")));
}

TEST(LearnedItem, EqualityComparesEveryFieldWithAbsentApartFromFalse)
{
    const LearnedItem item = fullItem();
    EXPECT_EQ(item, fullItem());

    LearnedItem noWordSwap = item;
    noWordSwap.isWordSwap.reset();
    EXPECT_NE(item, noWordSwap) << "absent and false mean the same but are not equal";

    LearnedItem noReason = item;
    noReason.retiredReason.reset();
    EXPECT_NE(item, noReason);

    LearnedItem later = item;
    later.updatedAt = later.updatedAt.addMSecs(1);
    EXPECT_NE(item, later);

    LearnedItem anotherDay = item;
    anotherDay.days.append(QStringLiteral("2026-12-02"));
    EXPECT_NE(item, anotherDay);
}

TEST(LearnedItem, JsonRoundTripWritesUpperCaseIdsAndDatesSince2001)
{
    const LearnedItem item = fullItem();
    const Json::json json = item;
    EXPECT_EQ(json.size(), 20u);
    EXPECT_EQ(json["id"], itemId.toStdString());
    EXPECT_DOUBLE_EQ(json["firstSeen"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(json["updatedAt"].get<double>(), 86'400.75);
    EXPECT_EQ(json["kind"], "term");
    EXPECT_EQ(json["origin"], "refinement");
    EXPECT_EQ(json["status"], "retired");
    EXPECT_EQ(json["days"], Json::json::parse(R"(["2026-11-30","2026-12-01"])"));
    EXPECT_EQ(json["retiredReason"], "You undid this change twice.");
    EXPECT_EQ(json["isWordSwap"], false);
    EXPECT_EQ(json.get<LearnedItem>(), item);

    const LearnedItem fresh(LearnedItemKind::correction, QStringLiteral("cooper"), QStringLiteral("Kuber"),
                            QStringLiteral("en"), LearningOrigin::yourEdit, storedDate(10));
    const Json::json sparse = fresh;
    EXPECT_EQ(sparse.size(), 18u);
    EXPECT_FALSE(sparse.contains("retiredReason")) << "absent optionals are left out, never written as null";
    EXPECT_FALSE(sparse.contains("isWordSwap"));
    EXPECT_EQ(QString::fromStdString(sparse["id"].get<std::string>()),
              fresh.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(sparse.get<LearnedItem>(), fresh);
}

TEST(LearnedItem, ReadingTakesOptionalsAsAbsentWhenMissingOrNull)
{
    Json::json stored = storedItem();
    stored["status"] = "retired";
    const auto retired = stored.get<LearnedItem>();
    EXPECT_EQ(retired.status, LearnedItemStatus::retired);
    EXPECT_FALSE(retired.retiredReason) << "a retired item without a reason reads with none";
    EXPECT_FALSE(retired.isWordSwap);

    stored["retiredReason"] = nullptr;
    stored["isWordSwap"] = nullptr;
    stored["id"] = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
    stored["unknownKey"] = 1;
    const auto withNulls = stored.get<LearnedItem>();
    EXPECT_EQ(withNulls, retired) << "null reads as absent, lower-case ids read, extra keys are ignored";
}

TEST(LearnedItem, AnItemThatBreaksTheStoredFormFailsAlone)
{
    const std::vector<std::pair<const char*, std::function<void(Json::json&)>>> cases = {
        {"without misfires", [](Json::json& j) { j.erase("misfires"); }},
        {"without removedByUser", [](Json::json& j) { j.erase("removedByUser"); }},
        {"without days", [](Json::json& j) { j.erase("days"); }},
        {"with an unknown status", [](Json::json& j) { j["status"] = "paused"; }},
        {"with an unknown kind", [](Json::json& j) { j["kind"] = "Correction"; }},
        {"with an unknown origin", [](Json::json& j) { j["origin"] = "guess"; }},
        {"with an id that is no UUID", [](Json::json& j) { j["id"] = "item-1"; }},
        {"with evidence as text", [](Json::json& j) { j["evidence"] = "0.5"; }},
        {"with a count that is a fraction", [](Json::json& j) { j["dictations"] = 1.5; }},
        {"with a count that is a flag", [](Json::json& j) { j["reverts"] = true; }},
        {"with a date that is a flag", [](Json::json& j) { j["lastSeen"] = true; }},
        {"with days that are no list", [](Json::json& j) { j["days"] = "2026-12-01"; }},
        {"with a reason that is no text", [](Json::json& j) { j["retiredReason"] = 1; }},
        {"with a word-swap mark that is no flag", [](Json::json& j) { j["isWordSwap"] = "yes"; }},
    };
    for (const auto& [what, spoil] : cases) {
        Json::json broken = storedItem();
        spoil(broken);
        Json::json items = Json::json::array({storedItem(), broken, storedItem()});
        items[2]["heard"] = "second";
        const auto read = Json::lossyElements<LearnedItem>(items);
        ASSERT_EQ(read.size(), 2u) << what;
        EXPECT_EQ(read[0].heard, "cooper") << what;
        EXPECT_EQ(read[1].heard, "second") << what;
    }
}
