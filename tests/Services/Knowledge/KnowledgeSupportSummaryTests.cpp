#include "Services/Knowledge/KnowledgeSupport.h"
#include "Services/Knowledge/StylePerson.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// A zone with daylight-saving time, so that calendar days and elapsed time part ways.
const QTimeZone oslo("Europe/Oslo");

QDateTime local(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), oslo);
}

SupportPlace place(const std::optional<QString>& personName, const QString& app)
{
    std::optional<StylePerson> person;
    if (personName) {
        const QString nameKey = StylePerson::nameKeyOf(*personName);
        person = StylePerson {QStringLiteral("name:") + nameKey, *personName, nameKey, std::nullopt};
    }
    return SupportPlace::make(person, app, InterfaceSurface::chat);
}

}

TEST(KnowledgeSupportSummary, SinceAndAgoAtTheirBoundaries)
{
    ASSERT_TRUE(oslo.isValid());
    struct Case {
        const char* what;
        QDateTime date;
        QDateTime now;
        QString since;
        QString ago;
    };
    const QDateTime midday = local(2026, 12, 13);
    const std::vector<Case> cases = {
        {"the same calendar day", local(2026, 12, 13, 0, 0), local(2026, 12, 13, 23, 59), "today", "today"},
        {"a minute before local midnight", local(2026, 12, 12, 23, 59), local(2026, 12, 13, 0, 0), "since 12 Dec",
         "yesterday"},
        {"a date after now", local(2026, 12, 14), midday, "since 14 Dec", "today"},
        {"13 days", local(2026, 11, 30), midday, "since 30 Nov", "13 days ago"},
        {"14 days", local(2026, 11, 29), midday, "since 29 Nov", "2 weeks ago"},
        {"44 days", local(2026, 10, 30), midday, "since 30 Oct", "6 weeks ago"},
        {"45 days, exactly 45 days elapsed", local(2026, 10, 29), midday, "since October", "in October"},
        {"46 days", local(2026, 10, 28), midday, "since October", "in October"},
        {"45 days into the year before", local(2025, 12, 6), local(2026, 1, 20), "since December 2025",
         "in December 2025"},
        {"two years back", local(2024, 3, 3), midday, "since March 2024", "in March 2024"},
        // Clocks go forward on 29 March: 45 calendar days hold an hour less than 45 days.
        {"45 days across a change of clocks", local(2026, 2, 20), local(2026, 4, 6), "since 20 Feb", "in February"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeSupport::since(c.date, c.now, oslo), c.since) << c.what;
        EXPECT_EQ(KnowledgeSupport::ago(c.date, c.now, oslo), c.ago) << c.what;
    }
    EXPECT_EQ(KnowledgeSupport::ago(QDateTime(), midday, oslo), "today") << "a date that cannot be placed";
}

TEST(KnowledgeSupportSummary, CountsPeopleAppsAndDates)
{
    EXPECT_EQ(KnowledgeSupport().summary(local(2026, 3, 20), oslo), std::nullopt);

    KnowledgeSupport oneToday;
    oneToday.add(place(std::nullopt, "Mail"), KnowledgeSource::typed, local(2026, 3, 20, 9));
    EXPECT_EQ(oneToday.summary(local(2026, 3, 20, 18), oslo), "1 message in Mail today");

    KnowledgeSupport twoDaysApart;
    twoDaysApart.add(place(std::nullopt, "Mail"), KnowledgeSource::typed, local(2026, 3, 18));
    twoDaysApart.add(place(std::nullopt, "Mail"), KnowledgeSource::typed, local(2026, 3, 20, 8));
    EXPECT_EQ(twoDaysApart.summary(local(2026, 3, 20, 18), oslo), "2 messages in Mail since 18 Mar, last today");

    KnowledgeSupport sameDay;
    sameDay.add(place(std::nullopt, "Mail"), KnowledgeSource::dictated, local(2026, 3, 18, 0, 5));
    sameDay.add(place(std::nullopt, "Mail"), KnowledgeSource::dictated, local(2026, 3, 18, 23, 55));
    EXPECT_EQ(sameDay.summary(local(2026, 3, 20), oslo), "2 dictations in Mail since 18 Mar");

    KnowledgeSupport anna;
    for (int day : {3, 10, 19}) {
        anna.add(place("Anna", "Mail"), KnowledgeSource::typed, local(2026, 3, day));
    }
    anna.add(place("Anna", "Mail"), KnowledgeSource::dictated, local(2026, 3, 12));
    EXPECT_EQ(anna.summary(local(2026, 3, 20), oslo),
              "3 messages and 1 dictation to Anna in Mail since 3 Mar, last yesterday");
}

TEST(KnowledgeSupportSummary, PeopleAndAppsPhrases)
{
    const QDateTime day = local(2026, 3, 20);
    struct Case {
        const char* what;
        KnowledgeSupport support;
        QString summary;
    };
    KnowledgeSupport folded;
    folded.add(place("Anna", ""), KnowledgeSource::typed, day);
    folded.fold(folded.contexts.front());
    folded.contexts.clear();

    KnowledgeSupport twoPeople;
    twoPeople.add(place("Anna", ""), KnowledgeSource::typed, day);
    twoPeople.add(place("Ola", ""), KnowledgeSource::typed, day);

    KnowledgeSupport namedAfterAnApp;
    namedAfterAnApp.add(place(std::nullopt, ""), KnowledgeSource::typed, day);
    namedAfterAnApp.add(place("Kari", ""), KnowledgeSource::typed, day);

    KnowledgeSupport threeApps;
    KnowledgeSupport fourApps;
    for (const QString app : {"Slack", "Mail", "Notes"}) {
        threeApps.add(place(std::nullopt, app), KnowledgeSource::typed, day);
        fourApps.add(place(std::nullopt, app), KnowledgeSource::typed, day);
    }
    fourApps.add(place(std::nullopt, "Teams"), KnowledgeSource::typed, day);

    const std::vector<Case> cases = {
        {"only a folded person", folded, "1 message to 1 person today"},
        {"two people", twoPeople, "2 messages to 2 people today"},
        {"the one named person", namedAfterAnApp, "2 messages to Kari today"},
        {"three apps of equal weight", threeApps, "3 messages in Mail, Notes, and Slack today"},
        {"four apps", fourApps, "4 messages in 4 apps today"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.support.summary(day, oslo), c.summary) << c.what;
    }
}

TEST(KnowledgeSupportSummary, CountedWords)
{
    EXPECT_EQ(KnowledgeSupport::counted(1, "message"), "1 message");
    EXPECT_EQ(KnowledgeSupport::counted(0, "message"), "0 messages");
    EXPECT_EQ(KnowledgeSupport::counted(12, "dictation"), "12 dictations");
}
