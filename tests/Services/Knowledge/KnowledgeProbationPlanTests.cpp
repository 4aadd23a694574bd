#include "KnowledgeStoreTestValues.h"
#include "Services/Knowledge/KnowledgeProbationPlan.h"

#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;
using ProbationItem = KnowledgeProbationCheck::Item;

namespace {

const QString eightWords = QStringLiteral("The Apollo launch moves to Friday, as agreed.");

// A project note named by "Apollo", on trial since the given time.
KnowledgeEntry onTrialSince(int number, const QDateTime& since)
{
    KnowledgeEntry project = note(number, KnowledgeKind::project, QStringLiteral("Apollo %1").arg(number),
                                  QStringLiteral("Launches on Fridays."));
    project.aliases = {"Apollo"};
    KnowledgeProbation trial;
    trial.text = QStringLiteral("Launches on Mondays.");
    trial.since = since;
    project.probation = trial;
    return project;
}

WrittenMessage typed(const QDateTime& date, const QString& written = eightWords)
{
    WrittenMessage result = message(QStringLiteral("Chat"), std::nullopt, date);
    result.written = written;
    return result;
}

std::optional<ProbationItem> probationPlanOf(const std::vector<KnowledgeEntry>& notes, const std::vector<WrittenMessage>& messages,
                           qsizetype checksToday = 0, bool includesDictated = true)
{
    return KnowledgeProbationCheck::plan(notes, messages, KnowledgeIndex(notes), includesDictated, checksToday,
                                         std::nullopt, now);
}

std::optional<QUuid> triedNote(const std::vector<KnowledgeEntry>& notes, const std::vector<WrittenMessage>& messages,
                               qsizetype checksToday = 0, bool includesDictated = true)
{
    const auto item = probationPlanOf(notes, messages, checksToday, includesDictated);
    return item ? std::optional<QUuid>(item->entry.id) : std::nullopt;
}

}

TEST(KnowledgeProbationPlan, TriesTheNoteWithTheNewestFittingMessage)
{
    const KnowledgeEntry trial = onTrialSince(1, daysBefore(1));
    const std::vector<WrittenMessage> messages = {typed(secondsBefore(600)), typed(secondsBefore(60))};
    const auto item = probationPlanOf({trial}, messages);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->entry, trial);
    EXPECT_EQ(item->message, messages[1]);
    EXPECT_EQ(idsOf(item->notes), std::vector<QUuid> {uuid(1)});
}

TEST(KnowledgeProbationPlan, LimitsChecksMessagesAndRest)
{
    const KnowledgeEntry trial = onTrialSince(1, daysBefore(1));
    KnowledgeEntry restedExactly = trial;
    restedExactly.probation->lastCheck = secondsBefore(72000);
    KnowledgeEntry restedTooLittle = trial;
    restedTooLittle.probation->lastCheck = secondsBefore(71999);
    WrittenMessage dictated = typed(secondsBefore(60));
    dictated.source = KnowledgeSource::dictated;
    KnowledgeEntry fromDictation = trial;
    fromDictation.learnedFromDictation = true;
    KnowledgeEntry doubtful = trial;
    doubtful.misled = 2;

    struct Case {
        const char* what;
        KnowledgeEntry note;
        WrittenMessage message;
        qsizetype checksToday;
        bool includesDictated;
        bool tried;
    };
    const std::vector<Case> cases = {
        {"three checks today", trial, typed(secondsBefore(60)), 3, true, true},
        {"four checks today", trial, typed(secondsBefore(60)), 4, true, false},
        {"eight words", trial, typed(secondsBefore(60), "Apollo  one\ntwo three four five six seven"), 0, true, true},
        {"seven words", trial, typed(secondsBefore(60), "Apollo one two three four five six"), 0, true, false},
        {"a message 7,200 s old", trial, typed(secondsBefore(7200)), 0, true, true},
        {"a message 7,201 s old", trial, typed(secondsBefore(7201)), 0, true, false},
        {"a dictation", trial, dictated, 0, true, false},
        {"last checked 72,000 s ago", restedExactly, typed(secondsBefore(60)), 0, true, true},
        {"last checked 71,999 s ago", restedTooLittle, typed(secondsBefore(60)), 0, true, false},
        {"learned from dictation, dictation allowed", fromDictation, typed(secondsBefore(60)), 0, true, true},
        {"learned from dictation, dictation not allowed", fromDictation, typed(secondsBefore(60)), 0, false, false},
        {"in doubt", doubtful, typed(secondsBefore(60)), 0, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(triedNote({c.note}, {c.message}, c.checksToday, c.includesDictated).has_value(), c.tried) << c.what;
    }
}

TEST(KnowledgeProbationPlan, AMessageMustComeAfterTheChange)
{
    const KnowledgeEntry trial = onTrialSince(1, secondsBefore(600));
    EXPECT_FALSE(triedNote({trial}, {typed(secondsBefore(600))}));
    EXPECT_TRUE(triedNote({trial}, {typed(secondsBefore(600).addMSecs(1))}));
}

TEST(KnowledgeProbationPlan, TheEarliestTrialComesFirst)
{
    KnowledgeEntry later = onTrialSince(1, daysBefore(1));
    KnowledgeEntry earlier = onTrialSince(2, daysBefore(2));
    earlier.subject = "Gemini";
    earlier.aliases = {"Gemini"};
    const WrittenMessage aboutApollo = typed(secondsBefore(60));
    const WrittenMessage aboutGemini = typed(secondsBefore(120), "The Gemini launch moves to Friday, as agreed.");

    EXPECT_EQ(triedNote({later, earlier}, {aboutGemini, aboutApollo}), uuid(2));
    // No message selects the earlier trial, so the next one is tried.
    EXPECT_EQ(triedNote({later, earlier}, {aboutApollo}), uuid(1));
    // A trial begun after every message cannot be tried; no trial at all gives nothing.
    EXPECT_EQ(triedNote({onTrialSince(1, secondsBefore(30))}, {aboutApollo}), std::nullopt);
    KnowledgeEntry settled = later;
    settled.probation.reset();
    EXPECT_EQ(triedNote({settled}, {aboutApollo}), std::nullopt);
}

namespace {

KnowledgeEntry plain(int number, const QString& subject)
{
    return note(number, KnowledgeKind::topic, subject, subject + QStringLiteral(" note."));
}

}

TEST(KnowledgeProbationEarlier, PutsBackTheEarlierWording)
{
    KnowledgeEntry changed = plain(2, "Rollouts");
    changed.aliases = {"Launches"};
    changed.scope = KnowledgeScope {KnowledgeScope::Kind::person, "Anna", std::nullopt};
    KnowledgeProbation trial;
    trial.text = QStringLiteral("Prefers one big launch.");
    trial.subject = QStringLiteral("Launches");
    trial.kind = KnowledgeKind::habit;
    trial.since = daysBefore(1);
    changed.probation = trial;
    const std::vector<KnowledgeEntry> notes = {plain(1, "Alpha"), changed, plain(3, "Gamma")};

    const std::vector<KnowledgeEntry> before = KnowledgeProbationCheck::earlier(notes, changed, notes, true);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0], notes[0]);
    EXPECT_EQ(before[2], notes[2]);
    EXPECT_EQ(before[1].text, "Prefers one big launch.");
    EXPECT_EQ(before[1].subject, "Launches");
    EXPECT_EQ(before[1].scope, std::nullopt); // it held generally before
    EXPECT_EQ(before[1].kind, KnowledgeKind::topic);
    EXPECT_EQ(before[1].aliases, QStringList {"Launches"});
    EXPECT_EQ(before[1].probation, std::nullopt);

    changed.probation->subject.reset();
    EXPECT_EQ(KnowledgeProbationCheck::earlier(notes, changed, notes, true)[1].subject, "Rollouts");

    // A note not on trial, or not among the notes, changes nothing.
    EXPECT_EQ(KnowledgeProbationCheck::earlier(notes, notes[0], notes, true), notes);
    EXPECT_EQ(KnowledgeProbationCheck::earlier({notes[0]}, changed, notes, true),
              std::vector<KnowledgeEntry> {notes[0]});
}

TEST(KnowledgeProbationEarlier, ANewNoteGivesWayToTheNotesItOverrides)
{
    KnowledgeEntry fresh = plain(1, "Anna");
    KnowledgeProbation trial;
    trial.since = daysBefore(1);
    fresh.probation = trial;
    KnowledgeEntry doubtful = plain(4, "Doubtful");
    doubtful.misled = 2;
    KnowledgeEntry dictated = plain(5, "Dictated");
    dictated.learnedFromDictation = true;
    const KnowledgeEntry listed = plain(6, "Listed");
    const std::vector<KnowledgeEntry> all = {plain(2, "General"), plain(3, "Other"), doubtful, dictated, listed, fresh};

    const std::vector<KnowledgeEntry> notes = {plain(7, "First"), fresh, listed};
    EXPECT_EQ(idsOf(KnowledgeProbationCheck::earlier(notes, fresh, all, true)),
              (std::vector<QUuid> {uuid(7), uuid(6)}));

    fresh.overrides = {uuid(3), uuid(9), uuid(4), uuid(5), uuid(6), uuid(2), uuid(3)};
    EXPECT_EQ(idsOf(KnowledgeProbationCheck::earlier(notes, fresh, all, false)),
              (std::vector<QUuid> {uuid(7), uuid(3), uuid(2), uuid(6)}));
    EXPECT_EQ(idsOf(KnowledgeProbationCheck::earlier(notes, fresh, all, true)),
              (std::vector<QUuid> {uuid(7), uuid(3), uuid(5), uuid(2), uuid(6)}));

    const ProbationItem item {fresh, typed(secondsBefore(60)), notes};
    EXPECT_EQ(KnowledgeProbationCheck::earlierNotes(item, all, true),
              KnowledgeProbationCheck::earlier(notes, fresh, all, true));
}
