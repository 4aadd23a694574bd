#pragma once

#include "Models/MeasuredStyle.h"
#include "Models/StyleContext.h"

#include <QDateTime>
#include <QString>
#include <vector>

// The habits counted from what the user sends, worded for the Style tab: one row per place they
// were counted (all writing, a kind of field, a person), with the habits settled there, how many
// messages lie behind them and when the last was counted. Pure; ages are in the user's time zone.
namespace CountedHabitsText {

struct Row {
    StyleContext context;
    // "All your writing", "Chat and message boxes", "Anna".
    QString title;
    // "Writes Norwegian, no greeting, short.", or a sentence saying nothing is settled.
    QString habits;
    // "Counted from 12 messages, last yesterday".
    QString detail;
    // The place inside a sentence: "for all your writing", "in chat", "for Anna".
    QString accessibilityPlace;

    bool operator==(const Row&) const = default;
};

// All writing first, then the kinds of field with the most messages (ties by the kind's stored
// name), then at most `peopleLimit` people, the most recently written to first (ties by key). A
// kind-of-field level stored without its kind gives no row.
std::vector<Row> rows(const MeasuredStyle& style, const QDateTime& now, qsizetype peopleLimit);

// "Forget the habits counted in chat. Those messages still count toward all your writing."
QString forgetHelp(const Row& row);
// "Forget the habits counted in chat".
QString forgetLabel(const Row& row);

}
