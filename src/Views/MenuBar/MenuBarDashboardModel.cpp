#include "Views/MenuBar/MenuBarDashboardModel.h"

#include "Services/HistoryService.h"
#include "Utilities/RelativeDateText.h"
#include "Utilities/TextMetrics.h"

namespace {

// C-locale digits, then every ".0" dropped: "1.0K" reads "1K", "1000.0K" reads "1000K".
QString withoutZeroFraction(QString text)
{
    return text.remove(QStringLiteral(".0"));
}

QString wordCountText(qsizetype words)
{
    return words == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(words);
}

}

MenuBarDashboardModel::MenuBarDashboardModel(const HistoryService& history, Actions actions, Clock clock,
                                             QObject* parent)
    : QObject(parent)
    , history_(history)
    , actions_(std::move(actions))
    , clock_(std::move(clock))
{
    refresh();
    connect(&history, &HistoryService::itemsChanged, this, &MenuBarDashboardModel::refresh);
    connect(&history, &HistoryService::statsEntriesChanged, this, &MenuBarDashboardModel::refresh);
}

QString MenuBarDashboardModel::abbreviatedCount(qint64 count)
{
    if (count < 1000) {
        return QString::number(count);
    }
    if (count < 1000000) {
        return withoutZeroFraction(QString::asprintf("%.1fK", double(count) / 1000));
    }
    return withoutZeroFraction(QString::asprintf("%.1fM", double(count) / 1000000));
}

QString MenuBarDashboardModel::formatTimeSaved(qint64 minutes)
{
    if (minutes >= 60) {
        return withoutZeroFraction(QString::asprintf("%.1fh", double(minutes) / 60));
    }
    return QString::number(minutes) + QLatin1Char('m');
}

QString MenuBarDashboardModel::summaryLine(qint64 todayCount, qint64 totalCount, qint64 totalWords)
{
    if (totalCount == 0) {
        return QStringLiteral("Ready when you are");
    }
    return QStringLiteral("%1 %2 today \u2022 %3 words total")
        .arg(QString::number(todayCount),
             todayCount == 1 ? QStringLiteral("transcript") : QStringLiteral("transcripts"),
             abbreviatedCount(totalWords));
}

QVariantMap MenuBarDashboardModel::row(const HistoryItem& item, const QDateTime& now)
{
    return {
        {QStringLiteral("text"), item.transcript.isEmpty() ? QStringLiteral("Empty transcription") : item.transcript},
        {QStringLiteral("date"), RelativeDateText::text(item.date, now, RelativeDateText::Style::shortNumeric)},
        {QStringLiteral("words"), wordCountText(TextMetrics::wordCount(item.transcript))},
    };
}

void MenuBarDashboardModel::refresh()
{
    const QDateTime now = clock_();
    const QDateTime startOfToday = now.toLocalTime().date().startOfDay();
    todayCount_ = history_.transcriptionCount(startOfToday);
    totalCount_ = history_.transcriptionCount();
    totalWords_ = history_.totalWordCount();

    recentTranscripts_.clear();
    recentRows_.clear();
    const std::vector<HistoryItem>& items = history_.items();
    for (std::size_t index = 0; index < items.size() && index < std::size_t(recentLimit); ++index) {
        const HistoryItem& item = items[index];
        recentTranscripts_.append(item.transcript);
        recentRows_.append(row(item, now));
    }
    emit changed();
}

void MenuBarDashboardModel::openDashboard() const
{
    actions_.openDashboard();
}

void MenuBarDashboardModel::quit() const
{
    actions_.quit();
}

void MenuBarDashboardModel::copyTranscript(int row) const
{
    if (row >= 0 && row < recentTranscripts_.size()) {
        actions_.copy(recentTranscripts_.at(row));
    }
}
