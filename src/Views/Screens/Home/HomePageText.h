#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

struct HistoryItem;

// The sentences and labels of the Home page that follow from its figures. Counts are plain digits
// unless a function says otherwise.
namespace HomePageText {

// "1 note · 2 style guides · 0 words".
QString knowledgeCounts(qsizetype notes, qsizetype guides, qsizetype words);
// "dictation" for exactly one, else "dictations".
QString dictationNoun(int count);
// "12,345 words dictated in all", grouped as the locale groups digits.
QString totalWords(qint64 words, const QLocale& locale = QLocale());
// "or hold Right ⌥", beside the dictate button.
QString holdHint(const QString& keyName);
// What the recent dictations say while there are none.
QString emptyHistoryHint(const QString& keyName);
// "Opens the Style tab in Knowledge".
QString knowledgeTabHint(const QString& tabTitle);

// What a recent dictation shows and copies: the text the user kept once following ended, else the
// pasted transcript.
QString shownText(const HistoryItem& item);
// "3 words"; plural for every count.
QString wordCount(const QString& text);
// "just now", "5m ago", "2h ago", "3d ago", by whole seconds; a date to come is "just now".
QString timeAgo(const QDateTime& date, const QDateTime& now);
// "42s", or "62m 5s" from a minute on, by whole seconds. A length that is no finite number of
// seconds within 64 bits reads "0s".
QString formatDuration(double seconds);

}
