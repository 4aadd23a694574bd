#include "Services/Learning/LearningAnalyzer.h"
#include "Services/Learning/LearningPolicy.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/TextDiff.h"

#include <algorithm>

LearningObservation LearningStore::ingest(const DictationRecord& record, const QString& finalText,
                                          const std::optional<LearningObservation>& observation, const QDateTime& now)
{
    LearningObservation filtered = observation ? *observation : LearningAnalyzer::analyze(record, finalText);
    QList<CorrectionCandidate> corrections;
    for (CorrectionCandidate candidate : filtered.corrections) {
        candidate.isWordSwap = isWordSwap(candidate, record.scope.language);
        // A rewrite that swaps one real word for another is too often the model's taste to learn.
        if (candidate.isWordSwap && candidate.origin == LearningOrigin::refinement) {
            continue;
        }
        corrections.append(candidate);
    }
    filtered.corrections = corrections;

    addSample(record, finalText, filtered, now);

    const QString styleBefore = styleText(record.scope);
    LearningState changed = state_;
    LearningPolicy::ingest(filtered, record, finalText, changed, now);
    if (changed != state_) {
        setState(std::move(changed));
        recordStyleChange(record.scope, styleBefore, now);
        save();
    }
    return filtered;
}

bool LearningStore::isWordSwap(const CorrectionCandidate& candidate, const QString& language) const
{
    QStringList words = candidate.heard.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const TextToken& token : TextDiff::tokenize(candidate.written)) {
        words.append(token.bareText());
    }
    return std::all_of(words.begin(), words.end(), [&](const QString& word) { return isWord_(word, language); });
}
