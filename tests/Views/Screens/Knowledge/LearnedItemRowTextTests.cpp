#include "EnglishInUtc.h"
#include "Services/Learning/LearningPolicy.h"
#include "Views/Screens/Knowledge/LearnedItemRowText.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime rowNow(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());

LearnedItem itemSeen(qint64 dictations, qsizetype days, qint64 confirmations, LearningOrigin origin, qint64 secondsAgo)
{
    LearnedItem item(LearnedItemKind::correction, QStringLiteral("rubarb"), QStringLiteral("rhubarb"),
                     QStringLiteral("en"), origin, rowNow.addSecs(-secondsAgo));
    item.dictations = dictations;
    for (qsizetype day = 0; day < days; ++day) {
        item.days.append(QStringLiteral("2026-03-%1").arg(10 + day));
    }
    item.confirmations = confirmations;
    return item;
}

}

TEST(LearnedItemRowTextTest, TheEvidenceLineCountsDictationsDaysAndKeepsWithWhereFromAndWhenLastSeen)
{
    const EnglishInUtc english;
    struct Case {
        LearnedItem item;
        const char* expected;
    };
    const Case cases[] = {
        {itemSeen(3, 2, 1, LearningOrigin::yourEdit, 86400),
         "Seen in 3 dictations on 2 days \u00B7 from your edits \u00B7 last seen yesterday \u00B7 kept 1 time"},
        {itemSeen(1, 1, 0, LearningOrigin::refinement, 3 * 3600),
         "Seen in 1 dictation on 1 day \u00B7 from rewriting you kept \u00B7 last seen 3 hours ago"},
        {itemSeen(0, 0, 2, LearningOrigin::yourEdit, 5 * 60),
         "Seen in 0 dictations on 0 days \u00B7 from your edits \u00B7 last seen 5 minutes ago \u00B7 kept 2 times"},
        {itemSeen(1, 1, 0, LearningOrigin::yourEdit, 8 * 86400),
         "Seen in 1 dictation on 1 day \u00B7 from your edits \u00B7 last seen last week"},
        {itemSeen(1, 1, 0, LearningOrigin::yourEdit, 0),
         "Seen in 1 dictation on 1 day \u00B7 from your edits \u00B7 last seen now"},
    };
    for (const Case& given : cases) {
        EXPECT_EQ(LearnedItemRowText::evidence(given.item, rowNow), QString::fromUtf8(given.expected));
    }
}

TEST(LearnedItemRowTextTest, TheBadgeNamesTheStatusWithItsSymbolAndColour)
{
    struct Case {
        LearnedItemStatus status;
        const char* title;
        const char* icon;
        const char* color;
    };
    const Case cases[] = {
        {LearnedItemStatus::trial, "On trial", "hourglass", "textSecondary"},
        {LearnedItemStatus::active, "In use", "checkmark", "accentSuccess"},
        {LearnedItemStatus::retired, "Not used", "pause", "textMuted"},
    };
    for (const Case& given : cases) {
        EXPECT_EQ(LearnedItemRowText::badgeTitle(given.status), given.title);
        EXPECT_EQ(LearnedItemRowText::badgeIcon(given.status), given.icon);
        EXPECT_EQ(LearnedItemRowText::badgeColor(given.status), given.color);
    }
}

TEST(LearnedItemRowTextTest, TheNoteIsARetiredItemsReasonOrATrialItemsProgress)
{
    LearnedItem item = itemSeen(1, 1, 0, LearningOrigin::yourEdit, 60);
    item.status = LearnedItemStatus::active;
    EXPECT_EQ(LearnedItemRowText::note(item), std::nullopt) << "an item in use";

    item.status = LearnedItemStatus::trial;
    EXPECT_EQ(LearnedItemRowText::note(item), LearningPolicy::progressDescription(item));
    EXPECT_TRUE(LearnedItemRowText::note(item).has_value()) << "one dictation is short of taking effect";

    item.status = LearnedItemStatus::retired;
    EXPECT_EQ(LearnedItemRowText::note(item), std::nullopt) << "retired without a reason";
    item.retiredReason = QStringLiteral("Now one of your dictionary rules.");
    EXPECT_EQ(LearnedItemRowText::note(item), "Now one of your dictionary rules.");
}
