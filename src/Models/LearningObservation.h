#pragma once

#include "Models/LearningOrigin.h"
#include "Models/StyleTrait.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <map>
#include <optional>

// One heard → written pair that may become a learned correction.
struct CorrectionCandidate {
    // The keys of the heard words joined by single spaces.
    QString heard;
    // What should be written instead, case and inner punctuation kept, edge punctuation removed.
    QString written;
    LearningOrigin origin = LearningOrigin::yourEdit;
    // Decided by the learning store when it takes the candidate in; never set by the analysis.
    bool isWordSwap = false;

    bool operator==(const CorrectionCandidate&) const = default;
};

size_t qHash(const CorrectionCandidate& candidate, size_t seed = 0);

// One style habit in one dictation.
struct TraitObservation {
    // Whether the final text shows the habit.
    bool present = false;
    // Full weight when the user changed the habit relative to the pasted text, a quarter when the
    // text merely kept it.
    double weight = 0.25;

    bool operator==(const TraitObservation&) const = default;
};

// Whether the final text ended up closer to the model's rewrite or to the transcript.
enum class RefinementOutcome {
    kept,
    undone,
};

// What one followed dictation teaches: the difference between what was pasted and what the user
// finally kept. Identifiers are those of learned items of the learning store.
struct LearningObservation {
    // In the order found, without duplicates.
    QList<CorrectionCandidate> corrections;
    // Applied learned corrections found in the pasted text that no edit touched.
    QSet<QUuid> confirmed;
    // Applied learned corrections whose words the user edited or deleted.
    QSet<QUuid> reverted;
    // Trial predictions whose written form the user put in place of the heard words.
    QSet<QUuid> trialConfirmed;
    // Trial predictions whose heard words the user left exactly as they were.
    QSet<QUuid> trialContradicted;
    // Hint terms the engine produced that are still in the final text.
    QSet<QUuid> hintConfirmed;
    // Hint terms the engine produced that the user removed.
    QSet<QUuid> hintMisfires;
    // Only the habits the final text allows a judgement on.
    std::map<StyleTrait, TraitObservation> traits;
    // None without a rewrite, for a transcript too long to compare, or on a tie.
    std::optional<RefinementOutcome> refinement;
    // Words of the final text.
    qsizetype words = 0;
    // Candidates found in the user's own edits, duplicates included.
    int recognitionEdits = 0;
    // Punctuation and case edits, short insertions and removals, restored transcript wording and
    // changed style habits.
    int styleEdits = 0;
    // The texts differ too much to compare word by word; only `words` and `userEdited` are set.
    bool isRewrite = false;
    // The final text differs from the pasted text apart from white space at either end.
    bool userEdited = false;

    // The lines the history shows for the dictation: the user's corrections, changed habits, undone
    // learned corrections and an undone rewrite. None for a rewrite.
    QStringList lessons() const;

    bool operator==(const LearningObservation&) const = default;
};
