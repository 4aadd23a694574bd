#pragma once

#include "Models/AppliedCorrection.h"
#include "Models/HintTerm.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What transcription asks of the learning store: the learned terms to offer the recogniser, and
// the learned corrections applied to what it heard. The learning store implements it; both
// calls run on the main thread and never fail.
class TranscriptionLearning {
public:
    struct Corrected {
        // The input text itself when nothing changed.
        QString text;
        QList<AppliedCorrection> appliedCorrections;
        QList<AppliedCorrection> trialPredictions;

        bool operator==(const Corrected&) const = default;
    };

    virtual ~TranscriptionLearning() = default;

    // The hint terms learned for the language setting, strongest first, at most 16.
    virtual QList<HintTerm> hintTerms(const QString& language, const QDateTime& now) = 0;
    // The active learned corrections of the language applied to the transcript.
    virtual Corrected correct(const QString& transcript, const QString& language) = 0;
};
