#include "Views/Screens/Knowledge/LearnedItemRowText.h"

#include "Services/Learning/LearningPolicy.h"
#include "Utilities/RelativeDateText.h"

#include <QStringList>

namespace LearnedItemRowText {

namespace {

QString counted(qint64 count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

}

QString badgeTitle(LearnedItemStatus status)
{
    switch (status) {
    case LearnedItemStatus::trial: return QStringLiteral("On trial");
    case LearnedItemStatus::active: return QStringLiteral("In use");
    case LearnedItemStatus::retired: return QStringLiteral("Not used");
    }
    return {};
}

QString badgeIcon(LearnedItemStatus status)
{
    switch (status) {
    case LearnedItemStatus::trial: return QStringLiteral("hourglass");
    case LearnedItemStatus::active: return QStringLiteral("checkmark");
    case LearnedItemStatus::retired: return QStringLiteral("pause");
    }
    return {};
}

QString badgeColor(LearnedItemStatus status)
{
    switch (status) {
    case LearnedItemStatus::trial: return QStringLiteral("textSecondary");
    case LearnedItemStatus::active: return QStringLiteral("accentSuccess");
    case LearnedItemStatus::retired: return QStringLiteral("textMuted");
    }
    return {};
}

QString evidence(const LearnedItem& item, const QDateTime& now)
{
    QStringList parts {
        QStringLiteral("Seen in ") + counted(item.dictations, "dictation", "dictations") + QStringLiteral(" on ")
            + counted(item.days.size(), "day", "days"),
        item.origin == LearningOrigin::refinement ? QStringLiteral("from rewriting you kept")
                                                  : QStringLiteral("from your edits"),
        // A relative date reads after "seen" whether it is a word ("yesterday", "last week") or
        // a count ("3 hours ago").
        QStringLiteral("last seen ") + RelativeDateText::text(item.lastSeen, now, RelativeDateText::Style::namedFull),
    };
    if (item.confirmations >= 1) {
        parts.append(QStringLiteral("kept ") + counted(item.confirmations, "time", "times"));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

std::optional<QString> note(const LearnedItem& item)
{
    if (item.status == LearnedItemStatus::retired) {
        return item.retiredReason;
    }
    return LearningPolicy::progressDescription(item);
}

}
