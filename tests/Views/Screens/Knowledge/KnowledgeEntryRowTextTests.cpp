#include "EnglishInUtc.h"
#include "Views/Screens/Knowledge/KnowledgeEntryRowText.h"

#include <QTimeZone>
#include <QVariantList>
#include <gtest/gtest.h>

namespace {

const QDateTime rowNow(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());

KnowledgeEntry rowNote()
{
    return KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::person, "Anna", "Anna leads the design team.", {},
                                rowNow.addDays(-3), std::nullopt, std::nullopt, 1, {});
}

QStringList values(const QVariant& list, const char* key)
{
    QStringList found;
    for (const QVariant& item : list.toList()) {
        found.append(item.toMap().value(QString::fromLatin1(key)).toString());
    }
    return found;
}

class KnowledgeEntryRowTextTest : public testing::Test {
protected:
    EnglishInUtc english;
};

}

TEST_F(KnowledgeEntryRowTextTest, EvidenceComesNewestFirstWithALinkOnlyToDictationsStillInHistory)
{
    const QUuid kept = QUuid::createUuid();
    const QUuid deleted = QUuid::createUuid();
    KnowledgeEntry note = rowNote();
    note.evidence = {
        {rowNow.addDays(-3), KnowledgeSource::dictated, "Mail", std::nullopt, kept, std::nullopt, std::nullopt},
        {rowNow.addDays(-2), KnowledgeSource::typed, "Slack", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {rowNow.addDays(-1), KnowledgeSource::dictated, "Notes", std::nullopt, deleted, std::nullopt, std::nullopt},
    };
    const QVariantMap row = KnowledgeEntryRowText::row(note, rowNow, {kept}, false);
    const QVariant evidence = row.value("evidence");
    ASSERT_EQ(evidence.toList().size(), 3);
    EXPECT_TRUE(values(evidence, "text")[0].startsWith("Dictation in Notes"));
    EXPECT_TRUE(values(evidence, "text")[1].startsWith("Message in Slack"));
    EXPECT_EQ(values(evidence, "icon"), QStringList({"mic", "keyboard", "mic"}));
    EXPECT_EQ(values(evidence, "historyID"),
              QStringList({deleted.toString(QUuid::WithoutBraces), "", kept.toString(QUuid::WithoutBraces)}));
    EXPECT_EQ(values(evidence, "inHistory"), QStringList({"false", "false", "true"}));
}

TEST_F(KnowledgeEntryRowTextTest, DisagreementsComeLastSeenFirstAndEarlierVersionsNewestFirst)
{
    KnowledgeEntry note = rowNote();
    const auto tension = [](const char* says, const QDateTime& lastSeen) {
        KnowledgeTension made;
        made.id = QUuid::createUuid();
        made.says = QString::fromLatin1(says);
        made.date = lastSeen;
        made.lastSeen = lastSeen;
        return made;
    };
    note.tensions = {tension("old", rowNow.addDays(-5)), tension("tie one", rowNow.addDays(-1)),
                     tension("newest", rowNow), tension("tie two", rowNow.addDays(-1))};
    note.earlier = {
        {"Anna", "Anna leads design.", rowNow.addDays(-40), rowNow.addDays(-20), std::nullopt, std::nullopt},
        {"anna", "Anna is a designer.", rowNow.addDays(-20), rowNow.addDays(-10), std::nullopt, std::nullopt},
    };
    const QVariantMap row = KnowledgeEntryRowText::row(note, rowNow, {}, true);
    EXPECT_EQ(values(row.value("tensions"), "says"), QStringList({"newest", "tie one", "tie two", "old"}));
    EXPECT_EQ(values(row.value("earlier"), "wording"), QStringList({"anna: Anna is a designer.", "Anna leads design."}))
        << "a subject differing only in case is named; the same subject is not";
    EXPECT_TRUE(row.value("expanded").toBool());
}

TEST_F(KnowledgeEntryRowTextTest, TheHeaderLinesFollowWhatTheNoteHas)
{
    KnowledgeEntry plain = rowNote();
    QVariantMap row = KnowledgeEntryRowText::row(plain, rowNow, {}, false);
    EXPECT_EQ(row.value("aliases").toString(), "");
    EXPECT_EQ(row.value("status").toString(), "");
    EXPECT_EQ(row.value("scopeLabel").toString(), "");
    EXPECT_EQ(row.value("origin").toString(), "");
    EXPECT_EQ(row.value("badgeTitle").toString(), "Seen once");
    EXPECT_EQ(row.value("badgeIcon").toString(), "circle.dotted");

    KnowledgeEntry named = rowNote();
    named.aliases = {"Bob", "Robert"};
    named.scope = KnowledgeScope {KnowledgeScope::Kind::place, "Mail", std::nullopt};
    named.confirmations = 2;
    row = KnowledgeEntryRowText::row(named, rowNow, {}, false);
    EXPECT_EQ(row.value("aliases").toString(), "Also called Bob and Robert");
    EXPECT_EQ(row.value("scopeLabel").toString(), "In Mail");
    EXPECT_EQ(row.value("scopeHelp").toString(), "Used only in Mail, in place of the general note");
    EXPECT_EQ(row.value("badgeTitle").toString(), "Likely");

    named.aliases = {"A", "B", "C"};
    named.confirmations = 6;
    named.confirmed = rowNow;
    row = KnowledgeEntryRowText::row(named, rowNow, {}, false);
    EXPECT_EQ(row.value("aliases").toString(), "Also called A, B, and C");
    EXPECT_EQ(row.value("badgeTitle").toString(), "Established");
    EXPECT_EQ(row.value("badgeColor").toString(), "accentSuccess");

    named.misled = 3;
    row = KnowledgeEntryRowText::row(named, rowNow, {}, false);
    EXPECT_EQ(row.value("badgeTitle").toString(), "Not used");
    EXPECT_EQ(row.value("badgeIcon").toString(), "pause");
    EXPECT_EQ(row.value("badgeColor").toString(), "textSecondary");
}
