#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

// One version of a dictation's text as the history page shows it. An entry has at most one
// version of each kind, so the kind identifies it.
struct HistoryVersion {
    // In the order the versions are shown.
    enum class Kind {
        heard,
        corrected,
        rewritten,
        pasted,
        finished,
    };

    Kind kind = Kind::pasted;
    QString text;

    Kind id() const { return kind; }

    bool operator==(const HistoryVersion&) const = default;
};

inline constexpr std::array<HistoryVersion::Kind, 5> allHistoryVersionKinds {
    HistoryVersion::Kind::heard,  HistoryVersion::Kind::corrected, HistoryVersion::Kind::rewritten,
    HistoryVersion::Kind::pasted, HistoryVersion::Kind::finished,
};

QString toRaw(HistoryVersion::Kind kind);
template <>
std::optional<HistoryVersion::Kind> fromRaw<HistoryVersion::Kind>(const QString& raw);

// The label of the version ("Heard", "Final").
QString title(HistoryVersion::Kind kind);
// One sentence on where the version's text comes from.
QString explanation(HistoryVersion::Kind kind);
