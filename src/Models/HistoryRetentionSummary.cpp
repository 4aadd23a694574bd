#include "Models/HistoryRetentionSummary.h"

#include <QStringList>

namespace HistoryRetentionSummary {

namespace {

QString period(int days)
{
    if (days == 1) {
        return QStringLiteral("1 day");
    }
    if (days == 365) {
        return QStringLiteral("a year");
    }
    return QString::number(days) + QStringLiteral(" days");
}

// What becomes of the recordings, after the part about the dictations.
QString recordingsClause(RecordingRetention recordings)
{
    if (recordings == RecordingRetention::none) {
        return QStringLiteral(". Recordings are not kept.");
    }
    return QStringLiteral(", and recordings for ") + period(*days(recordings)) + QLatin1Char('.');
}

QString countPhrase(int count, const char* one, const char* many, const QLocale& locale)
{
    if (count <= 0) {
        return {};
    }
    return count == 1 ? QString::fromLatin1(one)
                      : locale.toString(count) + QLatin1Char(' ') + QString::fromLatin1(many);
}

}

QString text(DictationRetention dictations, RecordingRetention recordings, const QLocale& locale)
{
    const bool keptWithDictation = recordings == RecordingRetention::withDictation;
    if (const auto dictationDays = days(dictations)) {
        const QString dictationPeriod = period(*dictationDays);
        // Recordings kept at least as long as their dictations go with them.
        if (keptWithDictation || (recordings != RecordingRetention::none && *days(recordings) >= *dictationDays)) {
            return QStringLiteral("Dictations and their recordings are kept for ") + dictationPeriod + QLatin1Char('.');
        }
        return QStringLiteral("Dictations are kept for ") + dictationPeriod + recordingsClause(recordings);
    }
    if (const auto count = entries(dictations)) {
        const QString kept =
            QStringLiteral("The last ") + locale.toString(*count) + QStringLiteral(" dictations are kept");
        return kept + (keptWithDictation ? QStringLiteral(", with their recordings.") : recordingsClause(recordings));
    }
    if (keptWithDictation) {
        return QStringLiteral("Dictations and recordings are kept until you delete them.");
    }
    return QStringLiteral("Dictations are kept until you delete them") + recordingsClause(recordings);
}

QString removal(int dictations, int recordings, const QLocale& locale)
{
    QStringList parts;
    for (const QString& part : {countPhrase(dictations, "1 dictation", "dictations", locale),
                                countPhrase(recordings, "1 recording", "recordings", locale)}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral(" and "));
}

}
