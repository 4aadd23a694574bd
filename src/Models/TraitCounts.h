#pragma once

#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <utility>

// The fading counts of the values one habit took at one level of measured style ("yes" and "no"
// for a yes-or-no habit), with the arithmetic that turns them into a smoothed share and its 90 %
// interval. Counts are as of `updatedAt`; callers fade before they read.
struct TraitCounts {
    std::map<QString, double> counts;
    QDateTime updatedAt;

    TraitCounts() = default;
    explicit TraitCounts(const QDateTime& updatedAt, std::map<QString, double> counts = {})
        : counts(std::move(counts))
        , updatedAt(updatedAt)
    {
    }

    // The sum of all counts, unfaded.
    double evidence() const;
    // The counts as of a later moment; a moment that is not later changes nothing, so counts are
    // never raised and the time never moves back.
    TraitCounts faded(const QDateTime& to) const;
    // Fades to `now`, adds the weight to `value`, drops every other value below 0.05 and keeps the
    // 8 largest counts.
    void add(const QString& value, double weight, const QDateTime& now);
    // What is left when another level's counts are taken away: floored at 0, values below 0.05
    // dropped; neither side is faded.
    TraitCounts subtracting(const TraitCounts& other) const;
    // The value with the largest count and that count; among equal counts the value that sorts
    // first. Nothing when there are no counts.
    std::optional<std::pair<QString, double>> top() const;

    // The smoothing of a yes-or-no habit differs from that of a habit with many values.
    static double prior(bool binary);
    static qint64 categories(bool binary, qint64 values);
    // The share of `value`, with additive smoothing: with no counts each of `categories` values
    // gets the same share.
    double probability(const QString& value, bool binary, qint64 categories) const;
    // The 90 % normal-approximation interval around that share, within 0 … 1.
    std::pair<double, double> interval(const QString& value, bool binary, qint64 categories) const;

    bool operator==(const TraitCounts&) const = default;
};

// Both keys are required when read; every count must be a number.
void to_json(Json::json& j, const TraitCounts& counts);
void from_json(const Json::json& j, TraitCounts& counts);
