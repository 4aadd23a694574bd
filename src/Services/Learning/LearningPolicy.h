#pragma once

#include "Models/DictationRecord.h"
#include "Models/LearnedItem.h"
#include "Models/LearningObservation.h"
#include "Models/LearningScope.h"
#include "Models/LearningState.h"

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

// Takes in what one followed dictation taught: statistics, support for its corrections and terms,
// the outcomes of applied, trial and hint items, the scope's style profile and kept example; then
// promotes, retires and caps the items. A rewrite teaches nothing and leaves the state as it was.
// Days are those of the system calendar and time zone unless others are given.
void ingest(const LearningObservation& observation, const DictationRecord& record, const QString& finalText,
            LearningState& state, const QDateTime& now, QCalendar calendar = QCalendar(),
            const QTimeZone& timeZone = QTimeZone::systemTimeZone());

// Retires the items a rule puts out of use and promotes the trial items with enough support.
void refreshStatuses(LearningState& state, const QDateTime& now);

// The dictations a trial correction needs before it may take effect: more for a rewrite's edit
// and for a swap of one real word for another, which are more often wrong.
qint64 requiredDictations(const LearnedItem& item);

// What the user is told about a trial item's way to taking effect; none for other items and for
// a trial item that only waits for its next refresh.
std::optional<QString> progressDescription(const LearnedItem& item);

// Deletes the weakest live items past 150 corrections and 200 terms per language, trial before
// active, and the longest retired past 150 retired in all; items the user removed stay.
void enforceLimits(LearningState& state, const QDateTime& now);

// Adds the dictation's style sightings and rewrite outcome to the scope's profile.
void updateProfile(const LearningObservation& observation, const LearningScope& scope, LearningState& state,
                   const QDateTime& now);

// Keeps the dictated and finished texts as an example of the scope's style when the user or a
// kept rewrite changed a short dictation; at most 12 per scope and 120 in all, newest kept.
void addExample(const DictationRecord& record, const QString& finalText, const LearningObservation& observation,
                LearningState& state, const QDateTime& now);

}
