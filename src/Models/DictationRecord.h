#pragma once

#include "Models/AppliedCorrection.h"
#include "Models/HintTerm.h"
#include "Models/InterfaceSurface.h"
#include "Models/LearningScope.h"
#include "Models/WritingContextSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

// One dictation from the text the recogniser heard to the text put into the user's field:
// everything learned from the dictation is judged against it. A plain value held in memory only,
// never stored; each holder changes only its own copy.
struct DictationRecord {
    // The dictation target's session, or a fresh identifier when there was no target.
    QUuid sessionID;
    // None when no history entry was stored.
    std::optional<QUuid> historyID;
    // The end of processing.
    QDateTime date;
    LearningScope scope;
    // Exactly as the engine returned it.
    QString engineText;
    // After learned corrections, the dictionary and smart trailing punctuation: what rewriting
    // was offered.
    QString transcript;
    // Only when a rewrite came back and differs from `transcript`.
    std::optional<QString> refined;
    // The rewrite's result, or `transcript`, with the scope's learned style applied.
    QString pasted;
    QList<AppliedCorrection> appliedCorrections;
    // Trial corrections that would have matched; they changed nothing.
    QList<AppliedCorrection> trialPredictions;
    QList<HintTerm> hintTerms;
    // Lower-case words the engine was unsure of, at most 40.
    QSet<QString> uncertainWords;
    bool allowsExamples = true;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> applicationName;
    // The model's rewrite came back; a rewrite that fell back to the transcript does not count.
    bool refinementAttempted = false;
    // The rewriting setup that produced the model's text; none when no rewrite came back and
    // when text read around the cursor reached the model.
    std::optional<QString> refinementFingerprint;
    // Only when context learning was allowed for the target app.
    std::optional<WritingContextSnapshot> context;
    // False while `scope.surface` is a stand-in: no kind detected, or only `general`.
    bool surfaceIsKnown = true;

    // Settles an unknown kind of field once the followed field has been classified; a known kind
    // never changes, and `general` settles nothing. True when it settled the kind.
    bool settleSurface(InterfaceSurface classified);

    bool operator==(const DictationRecord&) const = default;
};
