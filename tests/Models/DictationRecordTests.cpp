#include "Models/AppliedCorrection.h"
#include "Models/CorrectionStatsEntry.h"
#include "Models/DictationRecord.h"
#include "Models/HintTerm.h"
#include "Support/StoredDates.h"
#include "Support/UuidTextForms.h"

#include <gtest/gtest.h>

namespace {

const QUuid firstItem = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
const QUuid secondItem = QUuid::fromString(QStringLiteral("0f8e5c1a-2b3d-4e5f-8a9b-1c2d3e4f5a6b"));
const QUuid session = QUuid::fromString(QStringLiteral("7a1b2c3d-4e5f-4a6b-9c8d-0e1f2a3b4c5d"));

// Whether the stored form reads as a T.
template <typename T>
std::optional<T> readAs(const Json::json& stored)
{
    try {
        return stored.get<T>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

DictationRecord recordFromGeneralField()
{
    return DictationRecord {
        .sessionID = session,
        .historyID = std::nullopt,
        .date = storedDate(815'000'000),
        .scope = LearningScope(InterfaceSurface::general, QStringLiteral("en")),
        .engineText = QStringLiteral("meet cooper at noon"),
        .transcript = QStringLiteral("Meet Kuber at noon."),
        .refined = std::nullopt,
        .pasted = QStringLiteral("Meet Kuber at noon."),
        .appliedCorrections = {{firstItem, QStringLiteral("cooper"), QStringLiteral("Kuber")},
                               {secondItem, QStringLiteral("noun"), QStringLiteral("noon")}},
        .trialPredictions = {},
        .hintTerms = {{firstItem, QStringLiteral("Kuber")}},
        .uncertainWords = {QStringLiteral("cooper"), QStringLiteral("noon")},
        .bundleIdentifier = QStringLiteral("org.gnome.TextEditor"),
        .applicationName = QStringLiteral("Text Editor"),
        .refinementAttempted = false,
        .refinementFingerprint = std::nullopt,
        .context = std::nullopt,
        .surfaceIsKnown = false,
    };
}

}

TEST(DictationRecord, MayLeaveExamplesAndAKnownSurfaceToTheirDefaults)
{
    const DictationRecord record;
    EXPECT_TRUE(record.allowsExamples);
    EXPECT_TRUE(record.surfaceIsKnown);
    EXPECT_FALSE(record.refinementAttempted);
    EXPECT_FALSE(record.historyID);
    EXPECT_FALSE(record.context);
    EXPECT_EQ(record.scope, LearningScope(InterfaceSurface::general, std::nullopt));
}

TEST(DictationRecord, EqualityKeepsCorrectionOrderButNotTheOrderOfUnsureWords)
{
    const DictationRecord record = recordFromGeneralField();
    EXPECT_EQ(record, recordFromGeneralField());

    DictationRecord reordered = record;
    std::swap(reordered.appliedCorrections[0], reordered.appliedCorrections[1]);
    EXPECT_NE(record, reordered) << "the corrections are a list in order";

    DictationRecord unsureElsewhere = record;
    unsureElsewhere.uncertainWords = {QStringLiteral("noon"), QStringLiteral("cooper")};
    EXPECT_EQ(record, unsureElsewhere) << "the unsure words are a set";
    unsureElsewhere.uncertainWords.insert(QStringLiteral("meet"));
    EXPECT_NE(record, unsureElsewhere);

    DictationRecord withContext = record;
    withContext.context = WritingContextSnapshot();
    EXPECT_NE(record, withContext) << "an empty snapshot differs from none";

    DictationRecord withHistory = record;
    withHistory.historyID = QUuid::createUuid();
    EXPECT_NE(record, withHistory);

    DictationRecord withoutExamples = record;
    withoutExamples.allowsExamples = false;
    EXPECT_NE(record, withoutExamples);
}

TEST(DictationRecord, AnUnknownSurfaceIsSettledOnceByTheFollowedField)
{
    DictationRecord record = recordFromGeneralField();
    EXPECT_FALSE(record.settleSurface(InterfaceSurface::general)) << "general settles nothing";
    EXPECT_FALSE(record.surfaceIsKnown);

    EXPECT_TRUE(record.settleSurface(InterfaceSurface::chat));
    EXPECT_EQ(record.scope, LearningScope(InterfaceSurface::chat, QStringLiteral("en")));
    EXPECT_TRUE(record.surfaceIsKnown);

    EXPECT_FALSE(record.settleSurface(InterfaceSurface::document)) << "later classifications change nothing";
    EXPECT_EQ(record.scope.surface, InterfaceSurface::chat);

    DictationRecord known = recordFromGeneralField();
    known.scope.surface = InterfaceSurface::search;
    known.surfaceIsKnown = true;
    EXPECT_FALSE(known.settleSurface(InterfaceSurface::chat));
    EXPECT_EQ(known.scope.surface, InterfaceSurface::search);
}

TEST(CorrectionRecords, RoundTripWithExactlyTheirKeysUpperCaseIdsAndDatesSince2001)
{
    const AppliedCorrection correction {firstItem, QStringLiteral("cooper"), QStringLiteral("Kuber")};
    const Json::json correctionJson = correction;
    EXPECT_EQ(correctionJson, Json::json::parse(R"({"itemID":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8",
        "heard":"cooper","written":"Kuber"})"));
    EXPECT_EQ(correctionJson.get<AppliedCorrection>(), correction);

    const HintTerm term {secondItem, QStringLiteral("Kuber")};
    const Json::json termJson = term;
    EXPECT_EQ(termJson, Json::json::parse(R"({"itemID":"0F8E5C1A-2B3D-4E5F-8A9B-1C2D3E4F5A6B","text":"Kuber"})"));
    EXPECT_EQ(termJson.get<HintTerm>(), term);

    const CorrectionStatsEntry entry {firstItem, storedDate(815'000'000.25), 12, 2, 3};
    const Json::json entryJson = entry;
    EXPECT_EQ(entryJson, Json::json::parse(R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","date":815000000.25,
        "words":12,"recognitionEdits":2,"styleEdits":3})"));
    EXPECT_EQ(entryJson.get<CorrectionStatsEntry>(), entry);
}

TEST(CorrectionRecords, ReadIdentifiersOnlyInTheirStandardForm)
{
    for (const auto& form : uuidTextForms) {
        SCOPED_TRACE(form.what);
        const auto id = QUuid::fromString(QString::fromLatin1(form.text));
        const auto correction = readAs<AppliedCorrection>({{"itemID", form.text}, {"heard", "a"}, {"written", "b"}});
        const auto term = readAs<HintTerm>({{"itemID", form.text}, {"text", "a"}});
        const auto entry = readAs<CorrectionStatsEntry>(
            {{"id", form.text}, {"date", 0}, {"words", 1}, {"recognitionEdits", 0}, {"styleEdits", 0}});
        ASSERT_EQ(correction.has_value(), form.readable);
        ASSERT_EQ(term.has_value(), form.readable);
        ASSERT_EQ(entry.has_value(), form.readable);
        if (form.readable) {
            EXPECT_EQ(correction->itemID, id);
            EXPECT_EQ(term->itemID, id);
            EXPECT_EQ(entry->id, id);
        }
    }
}

TEST(CorrectionRecords, ReadingIsStrictForEveryKey)
{
    const auto correction = R"({"itemID":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","heard":"a","written":"b"})";
    const auto term = R"({"itemID":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","text":"a"})";
    const auto entry = R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","date":0,"words":1,"recognitionEdits":0,
        "styleEdits":0})";
    const auto readsAsCorrection = [](const Json::json& j) { return readAs<AppliedCorrection>(j).has_value(); };
    const auto readsAsTerm = [](const Json::json& j) { return readAs<HintTerm>(j).has_value(); };
    const auto readsAsEntry = [](const Json::json& j) { return readAs<CorrectionStatsEntry>(j).has_value(); };
    struct Case {
        const char* what;
        const char* stored;
        bool (*reads)(const Json::json&);
        const char* key;
        Json::json value; // the key is removed when null
    };
    const Case cases[] = {
        {"a stats entry without styleEdits", entry, readsAsEntry, "styleEdits", nullptr},
        {"a stats entry without a date", entry, readsAsEntry, "date", nullptr},
        {"a stats entry whose date is text", entry, readsAsEntry, "date", "2026-12-01"},
        {"a stats entry whose count is a fraction", entry, readsAsEntry, "words", 1.5},
        {"a stats entry whose count is a flag", entry, readsAsEntry, "recognitionEdits", false},
        {"a correction whose itemID is no UUID", correction, readsAsCorrection, "itemID", "item-1"},
        {"a correction whose itemID is a number", correction, readsAsCorrection, "itemID", 7},
        {"a correction without written", correction, readsAsCorrection, "written", nullptr},
        {"a correction whose heard is a number", correction, readsAsCorrection, "heard", 3},
        {"a hint term without text", term, readsAsTerm, "text", nullptr},
        {"a hint term without itemID", term, readsAsTerm, "itemID", nullptr},
    };
    for (const Case& c : cases) {
        Json::json stored = Json::json::parse(c.stored);
        ASSERT_TRUE(c.reads(stored)) << c.what << ": the unspoilt form reads";
        if (c.value.is_null()) {
            stored.erase(c.key);
        } else {
            stored[c.key] = c.value;
        }
        EXPECT_FALSE(c.reads(stored)) << c.what;
    }
    EXPECT_FALSE(readsAsEntry(Json::json::array())) << "a record is an object";
}
