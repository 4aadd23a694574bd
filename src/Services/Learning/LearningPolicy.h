#pragma once

#include <QCalendar>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimeZone>

// The rules of what is learned from corrections and how long it counts. Pure functions, safe on
// any thread.
namespace LearningPolicy {

// Short words of the supported languages that are never learned on their own ("the", "og",
// "und"); compared exactly, so "The" is not one of them.
const QSet<QString>& commonWords();

// The value faded from `from` to `to` with the 45-day half-life of all learned evidence; a `to`
// before `from` leaves it unchanged.
double decay(double value, const QDateTime& from, const QDateTime& to);

// The calendar day of the moment in the time zone, as "2025-03-07"; a part the calendar cannot
// give is written as zeros.
QString dayKey(const QDateTime& date, QCalendar calendar = QCalendar(),
               const QTimeZone& timeZone = QTimeZone::systemTimeZone());

// Whether hearing `heard` where `written` was meant may be learned at all: long enough once
// folded, at most three heard words, one written line, not only numbers, no address, and not only
// common words.
bool isLearnable(const QString& heard, const QString& written);

// Whether a written phrase of 2 to 40 characters reads as a term: a capital or a number anywhere,
// or one of . _ - + # inside it ("iPhone", "covid19", "e-mail", "C#").
bool looksLikeTerm(const QString& written);

}
