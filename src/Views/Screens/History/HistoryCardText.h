#pragma once

#include "Models/HistoryItem.h"
#include "Models/HistoryVersion.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

// What the history page and its cards say of the stored dictations, as plain functions of the
// item so a test can state them.
namespace HistoryCardText {

// The final text when following recorded one (even an empty one), otherwise the pasted
// transcript. The row shows it whatever version is picked.
QString previewText(const HistoryItem& item);
// "Final text: …" or "Pasted text: …", for assistive technologies.
QString previewAccessibleName(const HistoryItem& item);
// Pieces between white space; runs of it and breaks at the ends add none.
int wordCount(const QString& text);
// "<n> words", also for 0 and 1.
QString wordsLabel(int count);
// Whole seconds, truncated: "59s" up to 59 s, then whole minutes ("1m", "120m"). A duration that
// is not a finite number of seconds a 64-bit count can hold shows "0s".
QString formatDurationShort(double seconds);

// The version of the picked kind, or the last version when none is picked or the item has no
// version of that kind; none only for an empty list.
std::optional<HistoryVersion> shownVersion(const std::vector<HistoryVersion>& versions,
                                           std::optional<HistoryVersion::Kind> selection);
// "Copy" for an item of one version, otherwise "Copy " and the shown version's title.
QString copyLabel(const std::vector<HistoryVersion>& versions, const std::optional<HistoryVersion>& shown);

// "1 dictation", "2 dictations".
QString countLine(qsizetype count);
// The delete question's message, which names the recording only when its file is on disk.
QString deletionMessage(bool recordingExists);
// Whether the item's recording file is on disk now.
bool recordingExists(const HistoryItem& item);

// The day of the month ("7"), the abbreviated month ("Mar") and the short time of day, in local
// time and the locale's forms.
QString day(const QDateTime& date, const QLocale& locale = QLocale());
QString month(const QDateTime& date, const QLocale& locale = QLocale());
QString timeOfDay(const QDateTime& date, const QLocale& locale = QLocale());

}
