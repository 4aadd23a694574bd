#include "Models/MeasuredStyle.h"

#include "Models/LearningFade.h"
#include "Models/MeasuredTrait.h"
#include "Models/StyleMeasure.h"
#include "Utilities/JsonLenientField.h"
#include "Utilities/JsonStringMap.h"

#include <QSet>
#include <algorithm>

namespace {

// Adds a profile's estimate of one habit to the counts under its trait key, both brought to the
// later of their two times.
void countEstimate(MeasuredLevel& level, const QString& traitKey, const TraitEstimate& estimate)
{
    const auto found = level.traits.find(traitKey);
    TraitCounts counts = found == level.traits.end() ? TraitCounts(estimate.updatedAt) : found->second;
    counts = counts.faded(estimate.updatedAt);
    const double factor = LearningFade::factor(estimate.updatedAt, counts.updatedAt);
    counts.counts[QStringLiteral("yes")] += estimate.present * factor;
    counts.counts[QStringLiteral("no")] += estimate.absent * factor;
    std::erase_if(counts.counts, [](const auto& entry) { return !(entry.second > 0); });
    level.traits[traitKey] = std::move(counts);
}

}

std::optional<MeasuredLevel> MeasuredStyle::level(const StyleContext& context) const
{
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [&](const MeasuredLevel& level) { return level.context == context; });
    if (found == levels.end()) {
        return std::nullopt;
    }
    return *found;
}

void MeasuredStyle::tidyCandidatePlaces()
{
    QSet<StyleContext> existing;
    for (const MeasuredLevel& level : levels) {
        existing.insert(level.context);
    }
    for (auto& [candidate, sighting] : candidatePlaces) {
        std::erase_if(sighting.places, [&](const StyleContext& place) { return !existing.contains(place); });
    }
    std::erase_if(candidatePlaces,
                  [&](const auto& entry) { return entry.second.places.empty() || !candidates.contains(entry.first); });
}

void MeasuredStyle::moveCandidatePlaces(const StyleContext& from, const StyleContext& to)
{
    for (auto& [candidate, sighting] : candidatePlaces) {
        std::replace(sighting.places.begin(), sighting.places.end(), from, to);
    }
}

MeasuredStyle MeasuredStyle::migrating(const std::vector<StyleProfile>& profiles)
{
    MeasuredStyle style;
    std::vector<MeasuredLevel>& levels = style.levels;
    for (const StyleProfile& profile : profiles) {
        const QString language = StyleMeasure::normalizedLanguage(profile.scope.language);
        for (const StyleContext& context : {StyleContext::ofSurface(profile.scope.surface), StyleContext::all()}) {
            const auto existing = std::find_if(levels.begin(), levels.end(),
                                               [&](const MeasuredLevel& level) { return level.context == context; });
            MeasuredLevel level =
                existing == levels.end() ? MeasuredLevel(context, std::nullopt, profile.updatedAt) : *existing;
            for (const StyleTrait trait : allStyleTraits) {
                const auto estimate = profile.estimate(trait);
                if (!estimate || !(estimate->evidence() > 0)) {
                    continue;
                }
                countEstimate(level, key(measuredTrait(trait), language), *estimate);
            }
            level.lastSeen = std::max(level.lastSeen, profile.updatedAt);
            if (!level.traits.empty()) {
                std::erase_if(levels, [&](const MeasuredLevel& stored) { return stored.context == context; });
                levels.push_back(std::move(level));
            }
        }
    }
    return style;
}

void to_json(Json::json& j, const MeasuredStyle::CandidateSighting& sighting)
{
    j = Json::json {
        {"key", sighting.key},
        {"places", sighting.places},
    };
}

void from_json(const Json::json& j, MeasuredStyle::CandidateSighting& sighting)
{
    sighting.key = Json::strictValue<QString>(j.at("key"));
    sighting.places = j.at("places").get<std::vector<StyleContext>>();
}

void to_json(Json::json& j, const MeasuredStyle& style)
{
    j = Json::json {
        {"levels", style.levels},
        {"candidates", Json::stringMap(style.candidates)},
        {"candidatePlaces", Json::stringMap(style.candidatePlaces)},
        {"cleared", style.cleared},
    };
}

void from_json(const Json::json& j, MeasuredStyle& style)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "measured style is not an object", &j);
    }
    style.levels = Json::lenientMember<std::vector<MeasuredLevel>>(j, "levels", Json::lossyElements<MeasuredLevel>);
    style.candidates =
        Json::lenientMember<std::map<QString, QDateTime>>(j, "candidates", Json::stringMapValue<QDateTime>);
    style.candidatePlaces = Json::lenientMember<std::map<QString, MeasuredStyle::CandidateSighting>>(
        j, "candidatePlaces", Json::stringMapValue<MeasuredStyle::CandidateSighting>);
    style.cleared = Json::lenientMember<bool>(j, "cleared", Json::strictValue<bool>);
}
