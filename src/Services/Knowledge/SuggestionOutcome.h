#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <vector>

// What became of one writing suggestion inside a finished message: what was offered, what the
// writer took, and what the taken part had become when the message was sent. In memory only.
struct SuggestionOutcome {
    enum class Ending {
        taken,
        removed, // taken, then deleted before the message was sent
        turnedDown,
        notUsed, // asked for, seen, and the writer wrote their own text instead
    };

    QString suggested;
    QString taken; // empty when nothing was taken
    // The shown suggestion; the message's `revised` map holds what its taken part became under it.
    std::optional<QUuid> id;
    std::optional<QString> sent; // absent when the message carries no such text for it
    bool asked = false; // a draft on request rather than one offered while typing
    bool unused = false;
    std::vector<QUuid> notes; // the knowledge notes it was written with

    // A taken blank counts as taken; taken text that was edited still ends as taken.
    Ending ending() const;
    // Whether the taken part was sent changed, ignoring white space and line breaks at its ends.
    bool wasChanged() const;

    // At most `limit` outcomes, those that say most about the writer: taken ones before the others
    // and later ones before earlier ones, given back in the order of the list.
    static std::vector<SuggestionOutcome> mostTelling(const std::vector<SuggestionOutcome>& outcomes, qsizetype limit);

    bool operator==(const SuggestionOutcome&) const = default;
};

inline constexpr std::array<SuggestionOutcome::Ending, 4> allSuggestionOutcomeEndings {
    SuggestionOutcome::Ending::taken,
    SuggestionOutcome::Ending::removed,
    SuggestionOutcome::Ending::turnedDown,
    SuggestionOutcome::Ending::notUsed,
};

QString toRaw(SuggestionOutcome::Ending ending);
template <>
std::optional<SuggestionOutcome::Ending> fromRaw<SuggestionOutcome::Ending>(const QString& raw);
