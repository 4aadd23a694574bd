#include "EnglishInUtc.h"
#include "Utilities/LocaleDateText.h"
#include "Views/Screens/Knowledge/KnowledgeDescriptions.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime knowledgeNow(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());
const QString dot = QStringLiteral(" \u00B7 ");

QDateTime daysAgo(int days)
{
    return knowledgeNow.addDays(-days);
}

KnowledgeEntry plainNote()
{
    return KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::person, "Anna", "Anna leads the design team.", {},
                                daysAgo(3), std::nullopt, std::nullopt, 1, {});
}

KnowledgeEvidence seen(KnowledgeSource source, std::optional<QString> app = std::nullopt,
                       std::optional<InterfaceSurface> surface = std::nullopt)
{
    KnowledgeEvidence evidence;
    evidence.date = daysAgo(1);
    evidence.source = source;
    evidence.app = std::move(app);
    evidence.surface = surface;
    return evidence;
}

KnowledgeTension disagreement(qint64 count, KnowledgeSource source, std::optional<QString> person,
                              std::optional<QString> app, int lastSeenDaysAgo = 1)
{
    KnowledgeTension tension;
    tension.id = QUuid::createUuid();
    tension.says = "Anna moved to sales.";
    tension.person = std::move(person);
    tension.app = std::move(app);
    tension.source = source;
    tension.count = count;
    tension.date = daysAgo(lastSeenDaysAgo);
    tension.lastSeen = daysAgo(lastSeenDaysAgo);
    return tension;
}

const QString waiting = QStringLiteral(" otherwise. Tarvik is waiting to see whether that holds before changing it.");

class KnowledgeDescriptionsTest : public testing::Test {
protected:
    EnglishInUtc english;
};

}

TEST_F(KnowledgeDescriptionsTest, SummarySaysWhereTheNoteWasSeenHowOftenItWasConfirmedAndUsed)
{
    KnowledgeEntry bare = plainNote();
    EXPECT_EQ(KnowledgeDescriptions::summary(bare, knowledgeNow), "Noted 3 days ago" + dot + "not used yet")
        << "without evidence the confirmation opens the line, upper-cased";

    KnowledgeEntry counted = plainNote();
    counted.evidence = {seen(KnowledgeSource::dictated), seen(KnowledgeSource::dictated), seen(KnowledgeSource::typed)};
    counted.confirmations = 3;
    counted.confirmed = daysAgo(2);
    counted.uses = 1;
    counted.lastUsed = daysAgo(1);
    EXPECT_EQ(KnowledgeDescriptions::summary(counted, knowledgeNow),
              "From 2 dictations and 1 message" + dot + "confirmed 3 times, last 2 days ago" + dot
                  + "used 1 time, last yesterday");

    KnowledgeEntry dictatedOnly = plainNote();
    dictatedOnly.evidence = {seen(KnowledgeSource::dictated), seen(KnowledgeSource::dictated)};
    dictatedOnly.uses = 4;
    EXPECT_EQ(KnowledgeDescriptions::summary(dictatedOnly, knowledgeNow),
              "From 2 dictations" + dot + "noted 3 days ago" + dot + "not used yet")
        << "uses without a last use read as unused";

    KnowledgeEntry typedOnly = plainNote();
    typedOnly.evidence = {seen(KnowledgeSource::typed)};
    typedOnly.confirmations = 0;
    EXPECT_EQ(KnowledgeDescriptions::summary(typedOnly, knowledgeNow),
              "From 1 message" + dot + "confirmed 0 times, last 3 days ago" + dot + "not used yet");

    KnowledgeEntry supported = typedOnly;
    supported.support.add(SupportPlace::make(std::nullopt, QStringLiteral("Mail"), InterfaceSurface::chat),
                          KnowledgeSource::typed, daysAgo(1));
    const std::optional<QString> where = supported.support.summary(knowledgeNow);
    ASSERT_TRUE(where);
    EXPECT_TRUE(KnowledgeDescriptions::summary(supported, knowledgeNow).startsWith("From " + *where + dot))
        << "the support's own line wins over the evidence count";
}

TEST_F(KnowledgeDescriptionsTest, StatusTellsTheTrialAndTheWritingThatDisagrees)
{
    KnowledgeEntry note = plainNote();
    EXPECT_FALSE(KnowledgeDescriptions::status(note, knowledgeNow));

    KnowledgeProbation trial;
    trial.since = knowledgeNow;
    note.probation = trial;
    EXPECT_EQ(KnowledgeDescriptions::status(note, knowledgeNow),
              "Made today and still being checked against what you send. If drafts without it come closer to what "
              "you send in two checks, it is removed. Two checks in favour make it final.");

    note.probation->text = "Anna leads design.";
    note.probation->since = daysAgo(1);
    note.probation->losses = 1;
    EXPECT_EQ(KnowledgeDescriptions::status(note, knowledgeNow),
              "Changed yesterday and still being checked against what you send. If drafts with its earlier wording "
              "come closer to what you send in two checks, it changes back. Two checks in favour make it final. So "
              "far, 0 checks in favour and 1 check against.");

    KnowledgeEntry scoped = plainNote();
    scoped.scope = KnowledgeScope {KnowledgeScope::Kind::person, "Anna", std::nullopt};
    scoped.probation = trial;
    scoped.probation->wins = 1;
    scoped.tensions = {disagreement(1, KnowledgeSource::typed, "Anna", "Mail")};
    EXPECT_EQ(KnowledgeDescriptions::status(scoped, knowledgeNow),
              "Made today and still being checked against what you send for Anna. If drafts without it come closer "
              "to what you send in two checks, it is removed. Two checks in favour make it final. So far, 1 check in "
              "favour and 0 checks against. 1 message to Anna in Mail suggests otherwise. Tarvik is waiting to see "
              "whether that holds before changing it.");
}

TEST_F(KnowledgeDescriptionsTest, DisagreementsNameOneOrTwoPlacesIgnoringCaseAndCountBothSources)
{
    struct Case {
        const char* name;
        std::vector<KnowledgeTension> tensions;
        QString expected;
    };
    const std::vector<Case> cases {
        {"places equal but for case count once",
         {disagreement(1, KnowledgeSource::typed, std::nullopt, "Mail"),
          disagreement(1, KnowledgeSource::typed, std::nullopt, "mail"),
          disagreement(1, KnowledgeSource::typed, "Anna", "Mail")},
         "3 messages in Mail and to Anna in Mail suggest" + waiting},
        {"three places name none",
         {disagreement(1, KnowledgeSource::typed, std::nullopt, "Mail"),
          disagreement(1, KnowledgeSource::typed, std::nullopt, "Slack"),
          disagreement(1, KnowledgeSource::typed, "Anna", "Mail")},
         "3 messages suggest" + waiting},
        {"typed before dictated",
         {disagreement(1, KnowledgeSource::dictated, std::nullopt, std::nullopt),
          disagreement(1, KnowledgeSource::typed, std::nullopt, std::nullopt)},
         "1 message and 1 dictation suggest" + waiting},
        {"one in all suggests",
         {disagreement(1, KnowledgeSource::dictated, std::nullopt, "Notes")},
         "1 dictation in Notes suggests" + waiting},
        {"counts add up",
         {disagreement(2, KnowledgeSource::dictated, std::nullopt, std::nullopt)},
         "2 dictations suggest" + waiting},
    };
    for (const Case& test : cases) {
        KnowledgeEntry note = plainNote();
        note.tensions = test.tensions;
        EXPECT_EQ(KnowledgeDescriptions::status(note, knowledgeNow), test.expected) << test.name;
    }
}

TEST_F(KnowledgeDescriptionsTest, ChecksTellTheVerdictsTheDropAndWhetherTheNoteIsSetAside)
{
    const QString verdict = QStringLiteral("In checks against your finished dictations, rewriting came closer to what "
                                           "you kept with this note 0 times and further from it 2 times.");
    const QString dropped = QStringLiteral("Since it last changed, you have taken fewer of the drafts written with "
                                           "it, or changed them more, than before.");
    const QString aside = QStringLiteral("It is set aside until learning rewrites it.");

    KnowledgeEntry note = plainNote();
    note.uses = 5;
    note.confirmations = 4;
    EXPECT_FALSE(KnowledgeDescriptions::checks(note)) << "other facts say nothing here";

    note.misled = 2;
    ASSERT_TRUE(note.isDoubtful());
    EXPECT_EQ(KnowledgeDescriptions::checks(note), verdict + " " + aside);

    note.misled = 0;
    note.helped = 1;
    EXPECT_EQ(KnowledgeDescriptions::checks(note),
              "In checks against your finished dictations, rewriting came closer to what you kept with this note 1 "
              "time and further from it 0 times.");

    KnowledgeEntry worse = plainNote();
    worse.signal.previous = {3, 3};
    worse.signal.current = {0, 3};
    ASSERT_TRUE(worse.signal.hasDropped());
    EXPECT_EQ(KnowledgeDescriptions::checks(worse), dropped + " " + aside);
}

TEST_F(KnowledgeDescriptionsTest, EvidenceNamesTheSourceTheAppTheKindOfFieldAndTheMoment)
{
    const KnowledgeEvidence chat = seen(KnowledgeSource::dictated, "Mail", InterfaceSurface::chat);
    const QString moment = LocaleDateText::abbreviatedDateShortTime(chat.date);
    EXPECT_EQ(KnowledgeDescriptions::evidence(chat), "Dictation in Mail, chat or message box" + dot + moment);
    EXPECT_EQ(KnowledgeDescriptions::evidence(seen(KnowledgeSource::typed, "Mail", InterfaceSurface::general)),
              "Message in Mail" + dot + moment);
    EXPECT_EQ(KnowledgeDescriptions::evidence(seen(KnowledgeSource::typed)), "Message" + dot + moment);
    EXPECT_EQ(KnowledgeDescriptions::evidence(seen(KnowledgeSource::typed, std::nullopt, InterfaceSurface::document)),
              "Message, " + singularName(InterfaceSurface::document).toLower() + dot + moment);
}

TEST_F(KnowledgeDescriptionsTest, ADisagreementLineCountsItsSourceAtItsPlaceAndItsAge)
{
    EXPECT_EQ(KnowledgeDescriptions::tension(disagreement(2, KnowledgeSource::typed, "Anna", "Mail"), knowledgeNow),
              "2 messages to Anna in Mail, last yesterday");
    EXPECT_EQ(KnowledgeDescriptions::tension(disagreement(1, KnowledgeSource::dictated, std::nullopt, std::nullopt, 0),
                                             knowledgeNow),
              "1 dictation, last today");
}

TEST_F(KnowledgeDescriptionsTest, AnEarlierVersionTellsUntilWhenAndWhyItChanged)
{
    const QDateTime replaced(QDate(2025, 3, 5), QTime(14, 3), QTimeZone::utc());
    const QString until = "Until " + LocaleDateText::abbreviatedDate(replaced);
    struct Case {
        std::optional<KnowledgeChangeReason> reason;
        std::optional<QString> context;
        QString expected;
    };
    const std::vector<Case> cases {
        {std::nullopt, QStringLiteral("after 2 messages"), until},
        {KnowledgeChangeReason::learned, std::nullopt, until + dot + "Changed after a learning run"},
        {KnowledgeChangeReason::learned, QStringLiteral("after 2 messages to Anna"),
         until + dot + "Changed after 2 messages to Anna"},
        {KnowledgeChangeReason::revised, std::nullopt, until + dot + "Revised after later messages said otherwise"},
        {KnowledgeChangeReason::split, std::nullopt, until + dot + "A note for one person or place was made from it"},
        {KnowledgeChangeReason::narrowed, std::nullopt, until + dot + "Narrowed to one person or place"},
        {KnowledgeChangeReason::merged, std::nullopt, until + dot + "Merged with another note"},
        {KnowledgeChangeReason::reverted, std::nullopt,
         until + dot + "Changed back after drafts with it came out further from what you sent"},
        {KnowledgeChangeReason::merged, QStringLiteral("Merged two notes on Anna."),
         until + dot + "Merged two notes on Anna."},
    };
    for (const Case& test : cases) {
        const KnowledgeRevision revision {"Anna",   "Anna leads design.", daysAgo(40),
                                          replaced, test.reason,          test.context};
        EXPECT_EQ(KnowledgeDescriptions::revision(revision), test.expected) << test.expected.toStdString();
    }
}

TEST_F(KnowledgeDescriptionsTest, OriginAndScopeHelp)
{
    KnowledgeEntry note = plainNote();
    EXPECT_FALSE(KnowledgeDescriptions::origin(note));
    note.origin = KnowledgeOrigin {KnowledgeChangeReason::split, "Split off for Anna.", daysAgo(2)};
    EXPECT_EQ(KnowledgeDescriptions::origin(note),
              "Split off for Anna." + dot + LocaleDateText::abbreviatedDate(daysAgo(2)));

    EXPECT_EQ(KnowledgeDescriptions::scopeHelp({KnowledgeScope::Kind::person, "Anna", std::nullopt}),
              "Used only for Anna, in place of the general note");
    EXPECT_EQ(KnowledgeDescriptions::scopeHelp({KnowledgeScope::Kind::place, "Mail", std::nullopt}),
              "Used only in Mail, in place of the general note");
}
