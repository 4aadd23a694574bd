#include "Views/Screens/Home/HomePageText.h"

#include "Models/HistoryItem.h"
#include "Utilities/TextMetrics.h"
#include "Utilities/WholeSeconds.h"

namespace HomePageText {

namespace {

QString countOf(qsizetype count, const char* singular, const char* plural)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? singular : plural);
}

}

QString knowledgeCounts(qsizetype notes, qsizetype guides, qsizetype words)
{
    return countOf(notes, "note", "notes") + QStringLiteral(" \u00B7 ") + countOf(guides, "style guide", "style guides")
        + QStringLiteral(" \u00B7 ") + countOf(words, "word", "words");
}

QString dictationNoun(int count)
{
    return count == 1 ? QStringLiteral("dictation") : QStringLiteral("dictations");
}

QString totalWords(qint64 words, const QLocale& locale)
{
    return locale.toString(words) + QStringLiteral(" words dictated in all");
}

QString holdHint(const QString& keyName)
{
    return QStringLiteral("or hold ") + keyName;
}

QString emptyHistoryHint(const QString& keyName)
{
    return QStringLiteral("Hold %1 and speak. What you dictate appears here.").arg(keyName);
}

QString knowledgeTabHint(const QString& tabTitle)
{
    return QStringLiteral("Opens the %1 tab in Knowledge").arg(tabTitle);
}

QString shownText(const HistoryItem& item)
{
    if (item.stages && item.stages->finished) {
        return *item.stages->finished;
    }
    return item.transcript;
}

QString wordCount(const QString& text)
{
    return QString::number(TextMetrics::wordCount(text)) + QStringLiteral(" words");
}

QString timeAgo(const QDateTime& date, const QDateTime& now)
{
    // Whole seconds, cut toward zero as the division does.
    const qint64 seconds = date.msecsTo(now) / 1000;
    if (seconds < 60) {
        return QStringLiteral("just now");
    }
    if (seconds < 3600) {
        return QStringLiteral("%1m ago").arg(seconds / 60);
    }
    if (seconds < 86400) {
        return QStringLiteral("%1h ago").arg(seconds / 3600);
    }
    return QStringLiteral("%1d ago").arg(seconds / 86400);
}

QString formatDuration(double seconds)
{
    const qint64 total = wholeSeconds(seconds);
    if (total <= 59) {
        return QString::number(total) + QLatin1Char('s');
    }
    return QStringLiteral("%1m %2s").arg(total / 60).arg(total % 60);
}

}
