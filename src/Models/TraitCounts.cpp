#include "Models/TraitCounts.h"

#include "Models/LearningFade.h"
#include "Utilities/JsonStringMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Counts below this are noise left by fading and are dropped when the counts change.
constexpr double smallestCount = 0.05;
constexpr std::size_t mostValues = 8;
// The two-sided 90 % quantile of the normal distribution.
constexpr double normalQuantile90 = 1.645;

void dropSmallCounts(std::map<QString, double>& counts, const QString* except)
{
    std::erase_if(counts, [&](const auto& entry) {
        return entry.second < smallestCount && (except == nullptr || entry.first != *except);
    });
}

}

double TraitCounts::evidence() const
{
    double sum = 0;
    for (const auto& [value, count] : counts) {
        sum += count;
    }
    return sum;
}

TraitCounts TraitCounts::faded(const QDateTime& to) const
{
    if (!(to > updatedAt)) {
        return *this;
    }
    TraitCounts result = *this;
    const double factor = LearningFade::factor(updatedAt, to);
    for (auto& [value, count] : result.counts) {
        count *= factor;
    }
    result.updatedAt = to;
    return result;
}

void TraitCounts::add(const QString& value, double weight, const QDateTime& now)
{
    *this = faded(now);
    counts[value] += weight;
    dropSmallCounts(counts, &value);
    if (counts.size() > mostValues) {
        std::vector<std::pair<QString, double>> largestFirst(counts.begin(), counts.end());
        std::stable_sort(largestFirst.begin(), largestFirst.end(),
                         [](const auto& left, const auto& right) { return left.second > right.second; });
        largestFirst.resize(mostValues);
        counts = std::map<QString, double>(largestFirst.begin(), largestFirst.end());
    }
    if (!(now < updatedAt)) {
        updatedAt = now;
    }
}

TraitCounts TraitCounts::subtracting(const TraitCounts& other) const
{
    TraitCounts result = *this;
    for (const auto& [value, count] : other.counts) {
        const auto mine = counts.find(value);
        const double left = (mine == counts.end() ? 0.0 : mine->second) - count;
        result.counts[value] = std::isnan(left) ? 0.0 : std::max(0.0, left);
    }
    dropSmallCounts(result.counts, nullptr);
    return result;
}

std::optional<std::pair<QString, double>> TraitCounts::top() const
{
    std::optional<std::pair<QString, double>> best;
    // The map iterates in key order, so the first of equal counts is kept.
    for (const auto& [value, count] : counts) {
        if (!best || count > best->second) {
            best = std::pair(value, count);
        }
    }
    return best;
}

double TraitCounts::prior(bool binary)
{
    return binary ? 1.0 : 0.5;
}

qint64 TraitCounts::categories(bool binary, qint64 values)
{
    return binary ? 2 : std::max<qint64>(2, values + 1);
}

double TraitCounts::probability(const QString& value, bool binary, qint64 categories) const
{
    const double smoothing = prior(binary);
    const auto found = counts.find(value);
    const double count = found == counts.end() ? 0.0 : found->second;
    return (smoothing + count) / (smoothing * double(categories) + evidence());
}

std::pair<double, double> TraitCounts::interval(const QString& value, bool binary, qint64 categories) const
{
    const double share = probability(value, binary, categories);
    const double half =
        normalQuantile90 * std::sqrt(share * (1 - share) / (evidence() + prior(binary) * double(categories) + 1));
    // Comparisons with NaN are false, so a share that is no number gives 0 … 1.
    const double lower = share - half >= 0 ? share - half : 0.0;
    const double upper = share + half < 1 ? share + half : 1.0;
    return {lower, upper};
}

void to_json(Json::json& j, const TraitCounts& counts)
{
    j = Json::json {
        {"counts", Json::stringMap(counts.counts)},
        {"updatedAt", counts.updatedAt},
    };
}

void from_json(const Json::json& j, TraitCounts& counts)
{
    counts.counts = Json::stringMapValue<double>(j.at("counts"));
    counts.updatedAt = Json::strictValue<QDateTime>(j.at("updatedAt"));
}
