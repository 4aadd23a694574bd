#include "Models/LearningObservation.h"

#include <QHashFunctions>

size_t qHash(const CorrectionCandidate& candidate, size_t seed)
{
    return qHashMulti(seed, candidate.heard, candidate.written, toRaw(candidate.origin), candidate.isWordSwap);
}

QStringList LearningObservation::lessons() const
{
    if (isRewrite) {
        return {};
    }
    QStringList lines;
    for (const CorrectionCandidate& candidate : corrections) {
        if (candidate.origin == LearningOrigin::yourEdit) {
            lines.append(QStringLiteral("Heard \u201C%1\u201D, you wrote \u201C%2\u201D.")
                             .arg(candidate.heard, candidate.written));
        }
    }
    for (StyleTrait trait : allStyleTraits) {
        const auto observed = traits.find(trait);
        if (observed != traits.end() && observed->second.weight >= 1.0) {
            lines.append(lesson(trait, observed->second.present));
        }
    }
    if (reverted.size() == 1) {
        lines.append(QStringLiteral("You undid a learned correction."));
    } else if (reverted.size() >= 2) {
        lines.append(QStringLiteral("You undid %1 learned corrections.").arg(reverted.size()));
    }
    if (refinement == RefinementOutcome::undone) {
        lines.append(QStringLiteral("You undid most of the rewriting."));
    }
    return lines;
}
