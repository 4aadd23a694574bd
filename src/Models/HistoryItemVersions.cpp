#include "Models/DictationFollowing.h"
#include "Models/HistoryDiff.h"
#include "Models/HistoryItem.h"
#include "Utilities/TextDiff.h"

#include <algorithm>

std::vector<HistoryVersion> HistoryItem::versions() const
{
    using Kind = HistoryVersion::Kind;
    if (!stages) {
        return {{Kind::pasted, transcript}};
    }
    std::vector<HistoryVersion> shown {{Kind::heard, stages->heard}};
    // A stage that changed nothing a reader would see is left out.
    const auto addIfChanged = [&shown](Kind kind, const std::optional<QString>& text) {
        if (!text || TextDiff::tokenize(*text).empty() || HistoryDiff::sameWords(shown.back().text, *text)) {
            return;
        }
        shown.push_back({kind, *text});
    };
    addIfChanged(Kind::corrected, stages->transcript);
    addIfChanged(Kind::rewritten, stages->refined);
    addIfChanged(Kind::pasted, transcript);
    if (stages->finished) {
        shown.push_back({Kind::finished, *stages->finished});
    }
    return shown;
}

std::optional<HistoryVersion> HistoryItem::comparisonSource(const HistoryVersion& version,
                                                            const std::vector<HistoryVersion>& versions) const
{
    // Learning compares the final text with what was pasted, so the page does too, even when the
    // pasted version was left out as unchanged.
    if (version.kind == HistoryVersion::Kind::finished) {
        return HistoryVersion {HistoryVersion::Kind::pasted, transcript};
    }
    const auto found = std::find(versions.begin(), versions.end(), version);
    if (found == versions.end() || found == versions.begin()) {
        return std::nullopt;
    }
    return *std::prev(found);
}

std::optional<QString> HistoryItem::placeDescription() const
{
    if (const auto kind = surface()) {
        return applicationName ? singularName(*kind) + QStringLiteral(" in ") + *applicationName : singularName(*kind);
    }
    if (applicationName) {
        return QStringLiteral("Entered in ") + *applicationName;
    }
    return std::nullopt;
}

std::optional<QString> HistoryItem::followingSummary() const
{
    if (!stages || !stages->following) {
        return std::nullopt;
    }
    const auto reason = fromRaw<DictationFollowing>(*stages->following);
    if (!reason) {
        return std::nullopt;
    }
    return summary(*reason, stages->finished.has_value());
}
