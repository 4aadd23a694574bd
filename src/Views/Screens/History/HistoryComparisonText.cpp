#include "Views/Screens/History/HistoryComparisonText.h"

#include <QStringList>

namespace HistoryComparisonText {

namespace {

QString wordsCounted(int count)
{
    return count == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(count);
}

}

QString summary(const std::optional<HistoryDiff::Comparison>& comparison)
{
    if (!comparison) {
        return QStringLiteral("Too long to compare word by word.");
    }
    if (comparison->addedCount == 0 && comparison->removedCount == 0) {
        return QStringLiteral("No changes");
    }
    return QStringLiteral("%1 added, %2 removed")
        .arg(wordsCounted(comparison->addedCount), wordsCounted(comparison->removedCount));
}

QString spoken(const HistoryDiff::Comparison& comparison, const QString& sourceTitle)
{
    QStringList parts {QStringLiteral("Changes from ") + sourceTitle};
    for (const HistoryDiff::Segment& segment : comparison.segments) {
        const QString text = segment.text.trimmed();
        if (text.isEmpty()) {
            continue;
        }
        switch (segment.kind) {
        case HistoryDiff::Segment::Kind::same: parts.append(text); break;
        case HistoryDiff::Segment::Kind::added: parts.append(QStringLiteral("added: ") + text); break;
        case HistoryDiff::Segment::Kind::removed: parts.append(QStringLiteral("removed: ") + text); break;
        }
    }
    return parts.join(QStringLiteral(", "));
}

}
