#include "Services/Knowledge/KnowledgeBase.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgeFileEncoding.h"
#include "Support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QUuid noteID("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}");

QDateTime since2001(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(978307200000 + static_cast<qint64>(seconds * 1000), Qt::UTC);
}

std::string minimalNote(const std::string& more = "")
{
    return R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","kind":"person","subject":"Anna","text":"Anna leads design","created":100)"
        + more + "}";
}

// Nothing when the note fails to read.
std::optional<KnowledgeEntry> readNote(const std::string& text)
{
    try {
        return Json::parse(QByteArray::fromStdString(text))->get<KnowledgeEntry>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

std::optional<KnowledgeBase> readDocument(const char* text)
{
    try {
        return Json::parse(QByteArray(text))->get<KnowledgeBase>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

KnowledgeEntry note(qint64 confirmations, const QDateTime& confirmed)
{
    return KnowledgeEntry::make(noteID, KnowledgeKind::habit, "General", "Signs off with initials", {}, since2001(0),
                                confirmed, std::nullopt, confirmations, {});
}

}

TEST(KnowledgeFile, AnEmptyDocumentIsWrittenExactly)
{
    EXPECT_EQ(KnowledgeFileEncoding::encode(KnowledgeBase()),
              R"({"entries":[],"migratedLegacy":false,"probationChecks":[],"version":1})");
}

TEST(KnowledgeFile, ANoteIsWrittenExactly)
{
    KnowledgeEntry entry =
        KnowledgeEntry::make(noteID, KnowledgeKind::project, "Ærlig/Åpen", "Runs the 3/4 plan", {"ÆÅ"}, since2001(10),
                             since2001(20.5), std::nullopt, 2,
                             {KnowledgeEvidence {since2001(20.5), KnowledgeSource::dictated, "Mail", std::nullopt,
                                                 std::nullopt, std::nullopt, EvidenceCause::dictation}});
    KnowledgeBase document;
    document.entries = {entry};
    document.lastSummary = "Learned 1 note";
    EXPECT_EQ(
        QString::fromUtf8(KnowledgeFileEncoding::encode(document)),
        QString::fromUtf8(
            R"({"entries":[{"aliases":["ÆÅ"],"changed":10.0,"confirmations":2,"confirmed":20.5,"created":10.0,"earlier":[],"evidence":[{"app":"Mail","cause":"dictation","date":20.5,"source":"dictated"}],"helped":0,"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"project","learnedFromDictation":true,"misled":0,"overrides":[],"signal":{"current":{"drafts":0,"total":0.0},"previous":{"drafts":0,"total":0.0}},"subject":"Ærlig\/Åpen","support":{"contexts":[]},"tensions":[],"text":"Runs the 3\/4 plan","uses":0}],"lastSummary":"Learned 1 note","migratedLegacy":false,"probationChecks":[],"version":1})"));
}

TEST(KnowledgeFile, NumbersThatAreNotFiniteAreWrittenAsZero)
{
    KnowledgeEntry entry = note(1, since2001(0));
    entry.signal.current.total = std::numeric_limits<double>::quiet_NaN();
    entry.signal.current.drafts = 1;
    KnowledgeSupport::Context context;
    context.key = "a:mail|";
    context.weight = std::numeric_limits<double>::infinity();
    context.first = since2001(0);
    context.last = since2001(0);
    entry.support.contexts.push_back(context);
    KnowledgeBase document;
    document.entries = {entry};

    LogCapture log;
    const QByteArray bytes = KnowledgeFileEncoding::encode(document);
    const auto reread = Json::parse(bytes)->get<KnowledgeBase>();
    ASSERT_EQ(reread.entries.size(), 1u);
    EXPECT_EQ(reread.entries[0].signal.current, (KnowledgeSignal::Tally {0, 1}));
    EXPECT_EQ(reread.entries[0].support.contexts.at(0).weight, 0);
    const auto logged = [&](const QString& field) {
        return std::any_of(log.entries().cbegin(), log.entries().cend(), [&](const LogCapture::Entry& entry) {
            return entry.type == QtCriticalMsg && entry.text.contains(field);
        });
    };
    EXPECT_TRUE(logged("entries[0].signal.current.total"));
    EXPECT_TRUE(logged("entries[0].support.contexts[0].weight"));
}

TEST(KnowledgeEntry, AMinimalNoteReadsWithEveryDefault)
{
    const auto entry = readNote(minimalNote());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(*entry,
              KnowledgeEntry::make(noteID, KnowledgeKind::person, "Anna", "Anna leads design", {}, since2001(100),
                                   std::nullopt, std::nullopt, 1, {}));
    Json::json written = *entry;
    QStringList keys;
    for (auto member = written.begin(); member != written.end(); ++member) {
        keys.append(QString::fromStdString(member.key()));
    }
    EXPECT_EQ(keys,
              (QStringList {"aliases", "changed", "confirmations", "confirmed", "created", "earlier", "evidence",
                            "helped", "id", "kind", "learnedFromDictation", "misled", "overrides", "signal", "subject",
                            "support", "tensions", "text", "uses"}));
}

TEST(KnowledgeEntry, WhatDecidesWhetherANoteSurvives)
{
    struct Case {
        const char* what;
        std::string json;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"a kind with a trailing blank",
         R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","kind":"person ","subject":"A","text":"B","created":1})",
         false},
        {"no creation date",
         R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","kind":"person","subject":"A","text":"B"})", false},
        {"uses given as text", minimalNote(R"(,"uses":"3")"), false},
        {"a fractional helped", minimalNote(R"(,"helped":1.5)"), false},
        {"a confirmed date as text", minimalNote(R"(,"confirmed":"yesterday")"), false},
        {"a flag that is no Boolean", minimalNote(R"(,"learnedFromDictation":1)"), false},
        {"lastUsed null", minimalNote(R"(,"lastUsed":null)"), true},
        {"aliases given as text", minimalNote(R"(,"aliases":"Annie")"), true},
        {"evidence given as text", minimalNote(R"(,"evidence":"none")"), true},
        {"a damaged support, signal, origin and trial",
         minimalNote(
             R"(,"support":[],"signal":5,"origin":{"reason":"guess","context":"x","date":1},"probation":{"wins":2})"),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readNote(c.json).has_value(), c.readable) << c.what;
    }
}

TEST(KnowledgeEntry, LenientFieldsFallBack)
{
    const auto entry = readNote(minimalNote(
        R"(,"confirmations":0,"aliases":"Annie","overrides":["6ba7b810-9dad-11d1-80b4-00c04fd430c8","nope"],)"
        R"("scope":{"kind":"group","name":"Design"},"probation":{"since":5,"wins":"x","text":"Old"},)"
        R"("signal":{"current":{"total":2.0},"previous":{"total":3.0,"drafts":3}},"extra":true,)"
        R"("evidence":[{"date":1,"source":"dictated"},{"date":2},{"date":3,"source":"typed"}])"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->confirmations, 1);
    EXPECT_EQ(entry->aliases, QStringList());
    EXPECT_TRUE(entry->overrides.empty()) << "one bad identifier empties the list";
    EXPECT_EQ(entry->scope,
              (KnowledgeScope {KnowledgeScope::Kind::place, "a place this version cannot read", std::nullopt}));
    ASSERT_TRUE(entry->probation.has_value());
    EXPECT_EQ(entry->probation->wins, 0);
    EXPECT_EQ(entry->probation->text, "Old");
    EXPECT_EQ(entry->signal.current, KnowledgeSignal::Tally());
    EXPECT_EQ(entry->signal.previous, (KnowledgeSignal::Tally {3.0, 3}));
    EXPECT_EQ(entry->evidence.size(), 2u);
    EXPECT_TRUE(entry->learnedFromDictation) << "derived from the evidence kept";
    EXPECT_EQ(entry->dictationCount(), 1);
    EXPECT_EQ(entry->messageCount(), 1);
    EXPECT_FALSE(Json::json(*entry).contains("extra"));

    EXPECT_EQ(readNote(minimalNote(R"(,"confirmations":-3)"))->confirmations, 1);
    EXPECT_EQ(readNote(minimalNote(R"(,"scope":null)"))->scope, std::nullopt);
    EXPECT_FALSE(readNote(minimalNote(R"(,"probation":{"wins":2})"))->probation.has_value());
    EXPECT_FALSE(readNote(minimalNote(R"(,"learnedFromDictation":false,"evidence":[{"date":1,"source":"dictated"}])"))
                     ->learnedFromDictation);
}

TEST(KnowledgeBase, WhatDecidesWhetherTheDocumentSurvives)
{
    struct Case {
        const char* what;
        const char* json;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"no entries", R"({})", true},
        {"entries that are an object", R"({"entries":{}})", false},
        {"a version as text", R"({"version":"1"})", false},
        {"a last run as text", R"({"lastRun":"today"})", false},
        {"a last summary as a number", R"({"lastSummary":3})", false},
        {"a migration flag as a number", R"({"migratedLegacy":0})", false},
        {"a damaged last check and sweep", R"({"lastCheck":{"date":1},"lastMergeSweep":"x"})", true},
        {"one bad probation check date", R"({"probationChecks":[1,"x"]})", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readDocument(c.json).has_value(), c.readable) << c.what;
    }

    const auto document = readDocument(
        R"({"entries":[{"id":"x"},{"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","kind":"goal","subject":"A","text":"B","created":1}],"probationChecks":[1,"x"]})");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->version, 1);
    EXPECT_EQ(document->entries.size(), 1u);
    EXPECT_TRUE(document->probationChecks.empty());
}

TEST(KnowledgeEntry, StrengthAndConfidence)
{
    const QDateTime now = since2001(100000000);
    const QDateTime ninetyDaysBefore = now.addSecs(-7776000);
    EXPECT_DOUBLE_EQ(note(4, ninetyDaysBefore).strength(now), 2.0);
    EXPECT_EQ(note(4, ninetyDaysBefore).confidence(now), KnowledgeConfidence::established);
    EXPECT_EQ(note(4, ninetyDaysBefore.addSecs(-1)).confidence(now), KnowledgeConfidence::likely);
    EXPECT_EQ(note(4, ninetyDaysBefore.addSecs(-7776000 * 10)).confidence(now), KnowledgeConfidence::likely);
    EXPECT_EQ(note(3, ninetyDaysBefore).confidence(now), KnowledgeConfidence::likely);
    EXPECT_EQ(note(1, now).confidence(now), KnowledgeConfidence::tentative);

    KnowledgeEntry helped = note(2, now.addDays(1));
    helped.helped = 3;
    EXPECT_DOUBLE_EQ(helped.strength(now), 3.5) << "a confirmation in the future counts as now";

    KnowledgeEntry misled = note(9, now);
    misled.misled = 2;
    misled.helped = 1;
    EXPECT_EQ(misled.confidence(now), KnowledgeConfidence::doubtful);
    misled.misled = 1;
    misled.helped = 0;
    EXPECT_FALSE(misled.isDoubtful());
    misled.signal.previous = {3.0, 3};
    misled.signal.current = {0.0, 3};
    EXPECT_TRUE(misled.isDoubtful());
}

TEST(KnowledgeEntry, BroadAndSplit)
{
    KnowledgeEntry entry = note(3, since2001(0));
    entry.support.add(SupportPlace::make(std::nullopt, "Mail", InterfaceSurface::chat), KnowledgeSource::typed,
                      since2001(0));
    EXPECT_FALSE(entry.isBroad()) << "one place";
    entry.support.add(SupportPlace::make(std::nullopt, "Slack", InterfaceSurface::chat), KnowledgeSource::typed,
                      since2001(0));
    EXPECT_TRUE(entry.isBroad());
    entry.confirmations = 2;
    EXPECT_FALSE(entry.isBroad());

    EXPECT_FALSE(entry.isSplit());
    entry.overrides = {noteID};
    EXPECT_TRUE(entry.isSplit());
}

TEST(KnowledgeProbation, StartingKeepsTheVersionFromBeforeTheFirstChange)
{
    KnowledgeEntry entry = note(2, since2001(0));
    entry.aliases = {"sign-off"};
    entry.scope = KnowledgeScope {KnowledgeScope::Kind::person, "Anna", QString("p:name:anna")};

    const KnowledgeProbation first = KnowledgeProbation::starting(entry, since2001(10));
    EXPECT_EQ(first,
              (KnowledgeProbation {entry.subject, entry.text, entry.scope, KnowledgeKind::habit,
                                   QStringList {"sign-off"}, since2001(10), 0, 0, std::nullopt}));

    entry.text = "Signs off with full name";
    entry.probation = first;
    entry.probation->wins = 1;
    entry.probation->losses = 1;
    entry.probation->lastCheck = since2001(15);
    const KnowledgeProbation again = KnowledgeProbation::starting(entry, since2001(20));
    EXPECT_EQ(again.text, "Signs off with initials");
    EXPECT_EQ(again.since, since2001(20));
    EXPECT_EQ(again.wins, 0);
    EXPECT_EQ(again.losses, 0);
    EXPECT_EQ(again.lastCheck, since2001(15));
}
