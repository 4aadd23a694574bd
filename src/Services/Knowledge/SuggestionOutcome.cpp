#include "Services/Knowledge/SuggestionOutcome.h"

#include <algorithm>
#include <numeric>

SuggestionOutcome::Ending SuggestionOutcome::ending() const
{
    if (taken.isEmpty()) {
        return unused ? Ending::notUsed : Ending::turnedDown;
    }
    if (sent && sent->trimmed().isEmpty()) {
        return Ending::removed;
    }
    return Ending::taken;
}

bool SuggestionOutcome::wasChanged() const
{
    return sent && sent->trimmed() != taken.trimmed();
}

std::vector<SuggestionOutcome> SuggestionOutcome::mostTelling(const std::vector<SuggestionOutcome>& outcomes,
                                                              qsizetype limit)
{
    if (static_cast<qsizetype>(outcomes.size()) <= limit) {
        return outcomes;
    }
    std::vector<std::size_t> positions(outcomes.size());
    std::iota(positions.begin(), positions.end(), std::size_t {0});
    std::sort(positions.begin(), positions.end(), [&](std::size_t left, std::size_t right) {
        const bool leftTaken = !outcomes[left].taken.isEmpty();
        const bool rightTaken = !outcomes[right].taken.isEmpty();
        if (leftTaken != rightTaken) {
            return leftTaken;
        }
        return left > right;
    });
    positions.resize(static_cast<std::size_t>(std::max<qsizetype>(limit, 0)));
    std::sort(positions.begin(), positions.end());
    std::vector<SuggestionOutcome> chosen;
    chosen.reserve(positions.size());
    for (const std::size_t position : positions) {
        chosen.push_back(outcomes[position]);
    }
    return chosen;
}

QString toRaw(SuggestionOutcome::Ending ending)
{
    switch (ending) {
    case SuggestionOutcome::Ending::taken: return QStringLiteral("taken");
    case SuggestionOutcome::Ending::removed: return QStringLiteral("removed");
    case SuggestionOutcome::Ending::turnedDown: return QStringLiteral("turnedDown");
    case SuggestionOutcome::Ending::notUsed: return QStringLiteral("notUsed");
    }
    Q_UNREACHABLE();
}

template <>
std::optional<SuggestionOutcome::Ending> fromRaw<SuggestionOutcome::Ending>(const QString& raw)
{
    return firstWithRaw<SuggestionOutcome::Ending>(raw, allSuggestionOutcomeEndings);
}
