#include "Views/Screens/History/HistoryCardText.h"

#include "Utilities/WholeSeconds.h"

#include <QFileInfo>
#include <algorithm>

namespace HistoryCardText {

QString previewText(const HistoryItem& item)
{
    if (item.stages && item.stages->finished) {
        return *item.stages->finished;
    }
    return item.transcript;
}

QString previewAccessibleName(const HistoryItem& item)
{
    const bool finished = item.stages && item.stages->finished;
    return (finished ? QStringLiteral("Final text: ") : QStringLiteral("Pasted text: ")) + previewText(item);
}

int wordCount(const QString& text)
{
    int count = 0;
    bool inWord = false;
    for (const QChar character : text) {
        const bool separator = character.isSpace();
        if (!separator && !inWord) {
            ++count;
        }
        inWord = !separator;
    }
    return count;
}

QString wordsLabel(int count)
{
    return QStringLiteral("%1 words").arg(count);
}

QString formatDurationShort(double seconds)
{
    const qint64 whole = wholeSeconds(seconds);
    if (whole > 59) {
        return QStringLiteral("%1m").arg(whole / 60);
    }
    return QStringLiteral("%1s").arg(whole);
}

std::optional<HistoryVersion> shownVersion(const std::vector<HistoryVersion>& versions,
                                           std::optional<HistoryVersion::Kind> selection)
{
    if (versions.empty()) {
        return std::nullopt;
    }
    const auto picked = std::ranges::find_if(
        versions, [selection](const HistoryVersion& version) { return selection && version.kind == *selection; });
    return picked != versions.end() ? *picked : versions.back();
}

QString copyLabel(const std::vector<HistoryVersion>& versions, const std::optional<HistoryVersion>& shown)
{
    if (versions.size() < 2 || !shown) {
        return QStringLiteral("Copy");
    }
    return QStringLiteral("Copy ") + title(shown->kind);
}

QString countLine(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 dictation") : QStringLiteral("%1 dictations").arg(count);
}

QString deletionMessage(bool recordingExists)
{
    return recordingExists ? QStringLiteral("The dictation and its recording are removed from History.")
                           : QStringLiteral("The dictation is removed from History.");
}

bool recordingExists(const HistoryItem& item)
{
    return item.audioFileURL && item.audioFileURL->isLocalFile()
        && QFileInfo(item.audioFileURL->toLocalFile()).isFile();
}

QString day(const QDateTime& date, const QLocale& locale)
{
    return locale.toString(date.toLocalTime().date(), QStringLiteral("d"));
}

QString month(const QDateTime& date, const QLocale& locale)
{
    return locale.monthName(date.toLocalTime().date().month(), QLocale::ShortFormat);
}

QString timeOfDay(const QDateTime& date, const QLocale& locale)
{
    return locale.toString(date.toLocalTime().time(), QLocale::ShortFormat);
}

}
