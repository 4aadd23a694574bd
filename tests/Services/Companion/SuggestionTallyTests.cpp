#include "Services/Companion/SuggestionTally.h"

#include "Support/StoredDates.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/Json.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Event = SuggestionTally::Event;
using Counts = SuggestionTally::Counts;

const QTimeZone utcZone = QTimeZone::utc();
const WeekCalendar mondayWeeks {Qt::Monday, utcZone};

// Local noon of a day in the calendar's zone.
QDateTime noon(int year, int month, int day, const QTimeZone& zone = utcZone)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), zone);
}

Counts counts(qint64 shown, qint64 takenWhole = 0, qint64 notUsed = 0)
{
    Counts result;
    result.shown = shown;
    result.takenWhole = takenWhole;
    result.notUsed = notUsed;
    return result;
}

class SuggestionTallyTest : public ::testing::Test {
public:
    QString file() const { return folder.filePath("Writing/suggestions.json"); }

    TemporaryFolder folder;
};

TEST_F(SuggestionTallyTest, KeepsOneRecordPerWeekKindAndAskedFlag)
{
    SuggestionTally tally(std::nullopt, mondayWeeks);
    QSignalSpy changes(&tally, &SuggestionTally::weeksChanged);
    tally.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 2));
    tally.record(Event::takenWhole, InterfaceSurface::chat, false, noon(2026, 3, 8));
    tally.record(Event::shown, InterfaceSurface::chat, true, noon(2026, 3, 4));
    tally.record(Event::shown, InterfaceSurface::document, false, noon(2026, 3, 4));

    ASSERT_EQ(tally.weeks().size(), 3U);
    EXPECT_EQ(tally.weeks()[0],
              (SuggestionTally::Week {QDateTime(QDate(2026, 3, 2), QTime(0, 0), utcZone), InterfaceSurface::chat, false,
                                      counts(1, 1)}));
    EXPECT_TRUE(tally.weeks()[1].asked);
    EXPECT_EQ(tally.weeks()[2].surface, InterfaceSurface::document);
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(SuggestionTallyTest, KeepsTheCurrentWeekAndTheElevenBefore)
{
    SuggestionTally tally(std::nullopt, mondayWeeks);
    tally.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 1, 5));
    tally.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 23));
    EXPECT_EQ(tally.weeks().size(), 2U) << "11 weeks later";

    tally.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 30));
    ASSERT_EQ(tally.weeks().size(), 2U) << "12 weeks later";
    EXPECT_EQ(tally.weeks()[0].start, QDateTime(QDate(2026, 3, 23), QTime(0, 0), utcZone));
}

TEST_F(SuggestionTallyTest, ASundayFallsInTheWeekTheCalendarSays)
{
    SuggestionTally monday(std::nullopt, mondayWeeks);
    SuggestionTally sunday(std::nullopt, WeekCalendar {Qt::Sunday, utcZone});
    monday.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 8));
    sunday.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 8));

    EXPECT_EQ(monday.weeks()[0].start, QDateTime(QDate(2026, 3, 2), QTime(0, 0), utcZone));
    EXPECT_EQ(sunday.weeks()[0].start, QDateTime(QDate(2026, 3, 8), QTime(0, 0), utcZone));
}

TEST_F(SuggestionTallyTest, PeriodsSumWholeWeeksBack)
{
    SuggestionTally tally(std::nullopt, mondayWeeks);
    const QDateTime now = noon(2026, 3, 11);
    for (int weeksAgo : {0, 3, 4, 7, 8}) {
        tally.record(Event::shown, InterfaceSurface::chat, false, now.addDays(-7 * weeksAgo));
    }
    tally.record(Event::notUsed, InterfaceSurface::document, true, now);

    const SuggestionTally::Period recent = tally.period(0, 4, now);
    EXPECT_EQ(recent.all, counts(2, 0, 1));
    EXPECT_EQ(recent.asked, counts(0, 0, 1));
    EXPECT_EQ(recent.bySurface,
              (std::map<InterfaceSurface, Counts> {{InterfaceSurface::chat, counts(2)},
                                                   {InterfaceSurface::document, counts(0, 0, 1)}}));
    EXPECT_EQ(tally.period(4, 8, now).all, counts(2));
    EXPECT_EQ(tally.period(8, 12, now).all, counts(1));
}

TEST_F(SuggestionTallyTest, WeeksAcrossAClockChangeAreCalendarWeeks)
{
    const QTimeZone oslo("Europe/Oslo");
    ASSERT_TRUE(oslo.isValid());
    SuggestionTally tally(std::nullopt, WeekCalendar {Qt::Monday, oslo});
    // Summer time begins on Sunday 29 March 2026.
    for (const QDateTime& when : {noon(2026, 3, 16, oslo), noon(2026, 3, 23, oslo), noon(2026, 3, 29, oslo),
                                  noon(2026, 3, 30, oslo), noon(2026, 4, 6, oslo)}) {
        tally.record(Event::shown, InterfaceSurface::chat, false, when);
    }

    ASSERT_EQ(tally.weeks().size(), 4U);
    EXPECT_EQ(tally.weeks()[1].start, QDateTime(QDate(2026, 3, 23), QTime(0, 0), oslo));
    EXPECT_EQ(tally.weeks()[1].counts.shown, 2);
    EXPECT_EQ(tally.weeks()[2].start, QDateTime(QDate(2026, 3, 30), QTime(0, 0), oslo));
    EXPECT_EQ(tally.period(0, 4, noon(2026, 4, 7, oslo)).all.shown, 5);
}

TEST_F(SuggestionTallyTest, SummaryTellsWhatBecameOfSuggestions)
{
    Counts worked;
    worked.shown = 12;
    worked.takenWhole = 5;
    worked.takenInPart = 2;
    worked.edited = 1;
    Counts askedFor = counts(3, 0, 1);
    const SuggestionTally::Period recent {worked, askedFor, {{InterfaceSurface::chat, worked}}};
    const SuggestionTally::Period earlier {counts(4, 1), {}, {}};
    EXPECT_EQ(SuggestionTally::summary(recent, earlier),
              QStringList {"In the last four weeks you took 7 of 12 suggestions, and changed 1 of them before "
                           "sending. You wrote your own text instead of 1 of the 3 drafts you asked for. In the four "
                           "weeks before, you took 1 of 4."});

    struct Case {
        const char* name;
        SuggestionTally::Period recent;
        SuggestionTally::Period earlier;
        QStringList summary;
    };
    Counts chat = counts(7, 3);
    chat.removed = 1;
    chat.turnedDown = 2;
    chat.notUsed = 1;
    const Counts document = counts(5, 5);
    const std::vector<Case> cases = {
        {"nothing shown recently", {}, {counts(4, 1), {}, {}}, {}},
        {"one of each",
         {counts(1, 1), counts(1, 0, 1), {{InterfaceSurface::chat, counts(1, 1)}}},
         {},
         {"In the last four weeks you took 1 of 1 suggestion. You wrote your own text instead of 1 of the 1 draft "
          "you asked for."}},
        {"one kind detailed is not enough",
         {counts(9, 2), {}, {{InterfaceSurface::chat, counts(5, 2)}, {InterfaceSurface::code, counts(4)}}},
         {},
         {"In the last four weeks you took 2 of 9 suggestions."}},
        {"two kinds detailed in the fixed order",
         {counts(16, 8),
          {},
          {{InterfaceSurface::document, document},
           {InterfaceSurface::chat, chat},
           {InterfaceSurface::code, counts(4)}}},
         {},
         {"In the last four weeks you took 8 of 16 suggestions.",
          "Chat and message boxes: took 3 of 7, changed 1, turned down 2, wrote your own instead of 1.",
          displayName(InterfaceSurface::document) + ": took 5 of 5."}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(SuggestionTally::summary(test.recent, test.earlier), test.summary) << test.name;
    }
}

TEST_F(SuggestionTallyTest, WritesTheWeeksAsAPrivateSortedDocument)
{
    {
        SuggestionTally tally(file(), mondayWeeks);
        tally.record(Event::shown, InterfaceSurface::chat, true, noon(2026, 3, 4));
        tally.flush();
    }
    const double start =
        (QDateTime(QDate(2026, 3, 2), QTime(0, 0), utcZone).toMSecsSinceEpoch() - 978'307'200'000) / 1000.0;
    EXPECT_EQ(folder.readFile("Writing/suggestions.json"),
              QByteArray(R"({"version":1,"weeks":[{"asked":true,"counts":{"edited":0,"notUsed":0,"removed":0,)"
                         R"("shown":1,"takenInPart":0,"takenWhole":0,"turnedDown":0},"start":)")
                  + QByteArray::number(start, 'f', 1) + R"(,"surface":"chat"}]})");
    EXPECT_EQ(posixMode(file()), 0600U);
    EXPECT_EQ(storedDate(start), QDateTime(QDate(2026, 3, 2), QTime(0, 0), utcZone));

    SuggestionTally reread(file(), mondayWeeks);
    ASSERT_EQ(reread.weeks().size(), 1U);
    EXPECT_EQ(reread.weeks()[0].counts.shown, 1);
}

TEST_F(SuggestionTallyTest, ABurstOfRecordingsIsWrittenOnceAfterItsLast)
{
    SuggestionTally tally(file(), mondayWeeks);
    for (int count = 0; count < 20; ++count) {
        tally.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 4));
    }
    EXPECT_FALSE(QFile::exists(file()));
    QDeadlineTimer deadline(10'000);
    while (!QFile::exists(file()) && !deadline.hasExpired()) {
        QTest::qWait(50);
    }
    const std::optional<Json::json> written = Json::parse(folder.readFile("Writing/suggestions.json"));
    ASSERT_TRUE(written);
    EXPECT_EQ((*written)["weeks"][0]["counts"]["shown"], 20);
}

TEST_F(SuggestionTallyTest, LeavesAFileOfANewerVersionAlone)
{
    const QByteArray newer = R"({"version":2,"weeks":[]})";
    folder.writeFile("Writing/suggestions.json", newer);
    SuggestionTally tally(file(), mondayWeeks);
    tally.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 4));
    tally.flush();

    EXPECT_FALSE(tally.canSave());
    EXPECT_EQ(tally.weeks().size(), 1U);
    EXPECT_EQ(folder.readFile("Writing/suggestions.json"), newer);
}

TEST_F(SuggestionTallyTest, SetsAnUndecodableFileAsideAndWritesANewOne)
{
    for (const QByteArray& bytes : {QByteArray("not json"), QByteArray(R"({"weeks":"none"})")}) {
        QDir(folder.filePath("Writing")).removeRecursively();
        folder.writeFile("Writing/suggestions.json", bytes);
        SuggestionTally tally(file(), mondayWeeks);
        EXPECT_TRUE(tally.weeks().empty());
        tally.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 4));
        tally.flush();

        const QStringList entries = folder.entries("Writing");
        ASSERT_EQ(entries.size(), 2) << bytes.toStdString();
        EXPECT_TRUE(entries.filter(QRegularExpression(R"(^suggestions\.unreadable-\d+\.json$)")).size() == 1);
        SuggestionTally reread(file(), mondayWeeks);
        EXPECT_EQ(reread.weeks().size(), 1U) << bytes.toStdString();
    }
}

TEST_F(SuggestionTallyTest, DropsABadWeekAlone)
{
    folder.writeFile("Writing/suggestions.json", R"({"weeks":[
        {"start":794000000,"surface":"chat","asked":false,"counts":{"shown":3,"takenWhole":1,"takenInPart":0,
         "edited":0,"removed":0,"turnedDown":0,"notUsed":0}},
        {"start":794000000,"surface":"chat","asked":true,"counts":{"shown":3,"takenWhole":1,"takenInPart":0,
         "edited":0,"removed":0,"turnedDown":0}},
        {"start":794000000,"surface":"letters","asked":true,"counts":{"shown":3,"takenWhole":1,"takenInPart":0,
         "edited":0,"removed":0,"turnedDown":0,"notUsed":0}},
        {"surface":"chat","asked":true,"counts":{"shown":3,"takenWhole":1,"takenInPart":0,
         "edited":0,"removed":0,"turnedDown":0,"notUsed":0}}]})");
    SuggestionTally tally(file(), mondayWeeks);

    ASSERT_EQ(tally.weeks().size(), 1U);
    EXPECT_EQ(tally.weeks()[0],
              (SuggestionTally::Week {storedDate(794000000), InterfaceSurface::chat, false, counts(3, 1)}));
    EXPECT_TRUE(tally.canSave());
}

TEST_F(SuggestionTallyTest, RemoveAllForgetsEveryWeek)
{
    SuggestionTally tally(file(), mondayWeeks);
    tally.record(Event::shown, InterfaceSurface::chat, false, noon(2026, 3, 4));
    tally.removeAll();
    tally.flush();

    EXPECT_TRUE(tally.weeks().empty());
    EXPECT_EQ(folder.readFile("Writing/suggestions.json"), R"({"version":1,"weeks":[]})");
}

}
