#pragma once

#include <QString>
#include <QUuid>
#include <vector>

// The learned part of a rewrite instruction (style notes, measured habits, preferred spellings,
// knowledge lines and earlier dictations), as the rewriting service reads it.
class RefinementGuidance {
public:
    virtual ~RefinementGuidance() = default;

    virtual bool hasExamples() const = 0;
    virtual bool hasKnowledge() const = 0;
    // The notes behind the knowledge lines, in their order.
    virtual std::vector<QUuid> knowledgeIDs() const = 0;
    // The learned section of the instruction; empty when there is nothing to say.
    virtual QString promptSection(bool includeExamples, bool includeKnowledge) const = 0;
};
