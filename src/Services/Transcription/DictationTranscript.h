#pragma once

#include "Models/AppliedCorrection.h"
#include "Models/HintTerm.h"

#include <QList>
#include <QSet>
#include <QString>

// One dictation's transcription, from the engine's text to the final one, with what learning
// contributed; the dictation pipeline copies every field into its dictation record.
struct DictationTranscript {
    QString engineText;
    // After learned corrections, dictionary rules and smart trailing punctuation.
    QString transcript;
    // The learned corrections that changed the text; empty when learning is not used.
    QList<AppliedCorrection> appliedCorrections;
    // Corrections still on trial that would have matched; they changed nothing.
    QList<AppliedCorrection> trialPredictions;
    // The terms given to the engine as vocabulary, in that order.
    QList<HintTerm> hintTerms;
    QSet<QString> uncertainWords;

    bool operator==(const DictationTranscript&) const = default;
};
