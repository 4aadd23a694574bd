#include "Services/Learning/StyleMeasureResolution.h"

#include "Models/StyleMeasure.h"
#include "Services/Learning/StyleMeasureMessage.h"

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace StyleMeasure {

namespace {

// Evidence a level needs before its counts decide anything.
constexpr double firmEvidence = 2.75;
// The share a top value needs to be in effect, and to hold more firmly than a broader level.
constexpr double firmBinaryShare = 0.75;
constexpr double firmCategoricalShare = 0.6;
// A difference in share that counts, when the intervals do not overlap either.
constexpr double differentShare = 0.25;
constexpr double trialMargin = 0.15;
// From this many faded predictions a trial must be clearly won.
constexpr double strictTrialPredictions = 5;
constexpr qint64 mostAgeSeconds = 15'552'000; // 180 days
constexpr std::size_t mostPersonLevels = 300;
constexpr std::size_t mostCandidates = 64;
constexpr double mostPromotedWeight = 1.0;
constexpr double smallestOtherWeight = 0.05;
constexpr qsizetype candidateKeyBytes = 12;

double firmShare(bool binary)
{
    return binary ? firmBinaryShare : firmCategoricalShare;
}

QSet<QString> valuesOf(const TraitCounts& counts)
{
    QSet<QString> values;
    for (const auto& [value, count] : counts.counts) {
        values.insert(value);
    }
    return values;
}

qint64 sharedCategories(const TraitCounts& first, const TraitCounts& second, bool binary)
{
    return TraitCounts::categories(binary, (valuesOf(first) | valuesOf(second)).size());
}

bool olderThanKept(const QDateTime& date, const QDateTime& now)
{
    return date.msecsTo(now) > mostAgeSeconds * 1000;
}

std::optional<TraitCounts> countsOf(const std::optional<MeasuredLevel>& level, const QString& key, const QDateTime& now)
{
    if (!level) {
        return std::nullopt;
    }
    const auto found = level->traits.find(key);
    if (found == level->traits.end()) {
        return std::nullopt;
    }
    return found->second.faded(now);
}

}

std::vector<StyleContext> contexts(InterfaceSurface surface, const std::optional<StylePerson>& person)
{
    std::vector<StyleContext> chain {StyleContext::all(), StyleContext::ofSurface(surface)};
    if (person) {
        chain.push_back(StyleContext::ofPerson(person->key));
    }
    return chain;
}

QStringList keys(MeasuredTrait trait, const QString& language)
{
    if (spansLanguages(trait) || language == unknownLanguage) {
        return {key(trait, unknownLanguage)};
    }
    return {key(trait, language), key(trait, unknownLanguage)};
}

std::vector<ChainRow> chainCounts(const QString& key, const std::vector<StyleContext>& chain,
                                  const MeasuredStyle& style, const QDateTime& now)
{
    std::vector<ChainRow> rows;
    for (const StyleContext& context : chain) {
        const std::optional<MeasuredLevel> level = style.level(context);
        ChainRow row {context, countsOf(level, key, now), std::nullopt};
        if (level) {
            const auto trial = level->trials.find(key);
            if (trial != level->trials.end()) {
                row.trial = trial->second;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool differs(const TraitCounts& narrow, const TraitCounts& rest, bool binary)
{
    const QSet<QString> values = valuesOf(narrow) | valuesOf(rest);
    const qint64 categories = TraitCounts::categories(binary, values.size());
    return std::any_of(values.begin(), values.end(), [&](const QString& value) {
        if (std::abs(narrow.probability(value, binary, categories) - rest.probability(value, binary, categories))
            < differentShare) {
            return false;
        }
        const auto [narrowLower, narrowUpper] = narrow.interval(value, binary, categories);
        const auto [restLower, restUpper] = rest.interval(value, binary, categories);
        return narrowUpper < restLower || narrowLower > restUpper;
    });
}

bool holdsMoreFirmly(const TraitCounts& narrow, const TraitCounts& broad, bool binary)
{
    const auto narrowTop = narrow.top();
    if (!narrowTop) {
        return false;
    }
    const auto broadTop = broad.top();
    if (!broadTop || broadTop->first != narrowTop->first) {
        return true;
    }
    const qint64 categories = sharedCategories(narrow, broad, binary);
    const QString& value = narrowTop->first;
    return narrow.probability(value, binary, categories) >= firmShare(binary)
        && broad.probability(value, binary, categories) < firmShare(binary);
}

bool trialAllows(const std::optional<LevelTrial>& trial, const QDateTime& now)
{
    if (!trial) {
        return true;
    }
    const LevelTrial faded = trial->faded(now);
    if (faded.predictions() >= strictTrialPredictions) {
        return faded.wins >= 2 * faded.losses && faded.wins - faded.losses >= 2;
    }
    return faded.wins >= faded.losses;
}

std::optional<std::size_t> decidingRow(const std::vector<ChainRow>& rows, bool binary, const QDateTime& now)
{
    std::optional<std::size_t> base;
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::optional<TraitCounts>& counts = rows[i].counts;
        if (!counts || !(counts->evidence() > 0)) {
            continue;
        }
        if (!base) {
            base = i;
            if (counts->evidence() >= firmEvidence) {
                chosen = i;
            }
            continue;
        }
        if (counts->evidence() < firmEvidence) {
            continue;
        }
        if (!chosen) {
            chosen = i;
            continue;
        }
        // The base stays the broadest row, so a person is compared with everything but that
        // person, not with the kind of field.
        const TraitCounts& baseCounts = *rows[*base].counts;
        const TraitCounts rest = baseCounts.subtracting(*counts);
        const bool qualifies = rest.evidence() >= firmEvidence ? differs(*counts, rest, binary)
                                                               : holdsMoreFirmly(*counts, baseCounts, binary);
        if (qualifies && trialAllows(rows[i].trial, now)) {
            chosen = i;
        }
    }
    return chosen;
}

std::optional<ResolvedTrait> resolve(MeasuredTrait trait, const std::optional<QString>& language,
                                     InterfaceSurface surface, const std::optional<StylePerson>& person,
                                     const MeasuredStyle& style, const QDateTime& now)
{
    const std::vector<StyleContext> chain = contexts(surface, person);
    const bool binary = isBinary(trait);
    for (const QString& countKey : keys(trait, normalizedLanguage(language))) {
        const std::vector<ChainRow> rows = chainCounts(countKey, chain, style, now);
        const std::optional<std::size_t> chosen = decidingRow(rows, binary, now);
        if (!chosen) {
            continue;
        }
        const ChainRow& row = rows[*chosen];
        const auto top = row.counts->top();
        const double probability = row.counts->probability(
            top->first, binary, TraitCounts::categories(binary, qint64(row.counts->counts.size())));
        if (probability < firmShare(binary)) {
            return std::nullopt;
        }
        return ResolvedTrait {trait, top->first, row.context, probability, row.counts->evidence()};
    }
    return std::nullopt;
}

std::map<MeasuredTrait, ResolvedTrait> resolveAll(const std::optional<QString>& language, InterfaceSurface surface,
                                                  const std::optional<StylePerson>& person, const MeasuredStyle& style,
                                                  const QDateTime& now)
{
    std::map<MeasuredTrait, ResolvedTrait> resolved;
    const auto written = resolve(MeasuredTrait::language, std::nullopt, surface, person, style, now);
    std::optional<QString> working;
    if (written) {
        resolved[MeasuredTrait::language] = *written;
        working = written->value;
    }
    if (language && normalizedLanguage(language) != unknownLanguage) {
        working = normalizedLanguage(language);
    }
    for (const MeasuredTrait trait : allMeasuredTraits) {
        if (trait == MeasuredTrait::language || !measures(trait, surface)) {
            continue;
        }
        if (auto habit = resolve(trait, working, surface, person, style, now)) {
            resolved[trait] = std::move(*habit);
        }
    }
    return resolved;
}

TrialOutcomes trialOutcomes(const std::map<MeasuredTrait, QString>& values, const QString& language,
                            const std::vector<StyleContext>& chain, const MeasuredStyle& style, const QDateTime& now)
{
    TrialOutcomes outcomes;
    const std::optional<MeasuredLevel> base = chain.empty() ? std::nullopt : style.level(chain.front());
    if (!base) {
        return outcomes;
    }
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const std::optional<MeasuredLevel> level = style.level(chain[i]);
        if (!level) {
            continue;
        }
        for (const auto& [trait, value] : values) {
            const QString countKey = key(trait, language);
            const std::optional<TraitCounts> narrow = countsOf(level, countKey, now);
            if (!narrow || narrow->evidence() < firmEvidence) {
                continue;
            }
            const std::optional<TraitCounts> broad = countsOf(base, countKey, now);
            if (!broad) {
                continue;
            }
            const TraitCounts rest = broad->subtracting(*narrow);
            if (rest.evidence() < firmEvidence) {
                continue;
            }
            const bool binary = isBinary(trait);
            const qint64 categories =
                TraitCounts::categories(binary, (valuesOf(*narrow) | valuesOf(rest) | QSet<QString> {value}).size());
            const double lead =
                narrow->probability(value, binary, categories) - rest.probability(value, binary, categories);
            if (lead >= trialMargin) {
                outcomes[chain[i]][countKey] = true;
            } else if (lead <= -trialMargin) {
                outcomes[chain[i]][countKey] = false;
            }
        }
    }
    return outcomes;
}

QString candidateKey(MeasuredTrait trait, const QString& value)
{
    const QString named = toRaw(trait) + QChar(0x1F) + value;
    const QByteArray digest = QCryptographicHash::hash(named.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(candidateKeyBytes).toHex());
}

void promote(const QString& value, const QString& key, const std::vector<StyleContext>& contexts, MeasuredStyle& style,
             const QDateTime& now)
{
    for (const StyleContext& context : contexts) {
        const auto level = std::find_if(style.levels.begin(), style.levels.end(),
                                        [&](const MeasuredLevel& candidate) { return candidate.context == context; });
        if (level == style.levels.end()) {
            continue;
        }
        const auto stored = level->traits.find(key);
        if (stored == level->traits.end()) {
            continue;
        }
        TraitCounts counts = stored->second.faded(now);
        const auto other = counts.counts.find(ownWords);
        if (other == counts.counts.end() || !(other->second > 0)) {
            continue;
        }
        const double moved = std::min(other->second, mostPromotedWeight);
        other->second -= moved;
        if (other->second < smallestOtherWeight) {
            counts.counts.erase(other);
        }
        counts.counts[value] += moved;
        stored->second = std::move(counts);
    }
}

void prune(MeasuredStyle& style, const QDateTime& now)
{
    const auto isPerson = [](const MeasuredLevel& level) { return level.context.level == StyleContext::Level::person; };
    std::erase_if(style.levels,
                  [&](const MeasuredLevel& level) { return isPerson(level) && olderThanKept(level.lastSeen, now); });
    std::vector<MeasuredLevel> people;
    std::copy_if(style.levels.begin(), style.levels.end(), std::back_inserter(people), isPerson);
    if (people.size() > mostPersonLevels) {
        std::stable_sort(people.begin(), people.end(), [](const MeasuredLevel& left, const MeasuredLevel& right) {
            return left.lastSeen < right.lastSeen;
        });
        people.resize(people.size() - mostPersonLevels);
        std::erase_if(style.levels, [&](const MeasuredLevel& level) {
            return std::any_of(people.begin(), people.end(),
                               [&](const MeasuredLevel& gone) { return gone.context == level.context; });
        });
    }
    std::erase_if(style.candidates, [&](const auto& candidate) { return olderThanKept(candidate.second, now); });
    if (style.candidates.size() > mostCandidates) {
        std::vector<std::pair<QString, QDateTime>> newestFirst(style.candidates.begin(), style.candidates.end());
        std::stable_sort(newestFirst.begin(), newestFirst.end(),
                         [](const auto& left, const auto& right) { return left.second > right.second; });
        newestFirst.resize(mostCandidates);
        style.candidates = std::map<QString, QDateTime>(newestFirst.begin(), newestFirst.end());
    }
    style.tidyCandidatePlaces();
}

}
