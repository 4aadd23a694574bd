#pragma once

#include "Models/DictationRetention.h"
#include "Models/RecordingRetention.h"

#include <QLocale>
#include <QString>

// The sentences that describe a pair of retention choices, and what a change would remove.
// Counts are written in the number format of the given locale (the user's, in the app).
namespace HistoryRetentionSummary {

// One sentence for the settings, history and home pages: "Dictations are kept for a year, and
// recordings for 30 days." Where recordings would outlast their dictations it says both are kept
// for the dictations' period.
QString text(DictationRetention dictations, RecordingRetention recordings, const QLocale& locale = QLocale());

// "3 dictations and 1 recording", for the question asked before removing them; a count of 0 or
// less is left out, and both give the empty text.
QString removal(int dictations, int recordings, const QLocale& locale = QLocale());

}
