#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/StyleExample.h"
#include "Models/StyleProfile.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

// The learned part of a rewrite prompt for one dictation: style notes of the kind of field,
// preferred spellings, a few earlier dictations and how the writer finished them, and what the
// caller adds: knowledge lines and the measured-style sentence. A plain value; any thread.
//
//     RefinementGuidance guidance = store.guidance(scope, transcript, {});
//     guidance.measured = store.measuredStyle(...).line;
//     const QString section = guidance.promptSection(local, knowledgeAllowed);
struct RefinementGuidance {
    // Words the knowledge lines as their part of the prompt.
    using KnowledgeSection = std::function<QString(const QStringList& lines)>;

    InterfaceSurface surface = InterfaceSurface::general;
    // From the scope's learned profile.
    QStringList notes;
    // At most 12.
    QStringList spellings;
    // At most 2, the ones most like the dictation.
    std::vector<StyleExample> examples;
    // The bullets of the scope's style guide.
    QStringList guide;
    QStringList knowledge;
    // The notes behind `knowledge`, in the same order.
    std::vector<QUuid> knowledgeIDs;
    std::optional<QString> measured;
    // Set by whoever fills `knowledge`; without it the knowledge part is left out of the prompt.
    // Not part of the value's identity.
    KnowledgeSection knowledgeSection;

    // The guide's bullets, then the profile's notes, each once ignoring case.
    QStringList styleNotes() const;
    // The style notes as "- " lines; empty without notes.
    QString summary() const;
    bool isEmpty() const;

    // The prompt block, or empty when there is nothing to say.
    QString promptSection(bool includeExamples, bool includeKnowledge) const;

    // The notes a profile's settled habits give.
    static QStringList profileNotes(const std::optional<StyleProfile>& profile);
    // At most `limit` examples, most like the dictation first; without a dictation the newest.
    static std::vector<StyleExample> examplesLike(std::vector<StyleExample> examples,
                                                  const std::optional<QString>& dictation, qsizetype limit);

    bool operator==(const RefinementGuidance& other) const;
};
