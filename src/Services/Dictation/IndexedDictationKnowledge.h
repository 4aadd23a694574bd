#pragma once

#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Dictation/DictationKnowledge.h"

#include <functional>

// A dictation's knowledge answered from the knowledge index: the person by the person notes, the
// notes by the rewrite selection, worded as guidance lines and the knowledge section. The index
// and the counting of used notes come from whoever owns the notes, the knowledge store.
class IndexedDictationKnowledge final : public DictationKnowledge {
public:
    // The current index; read afresh for every question, so a change of the notes shows at once.
    using IndexSource = std::function<KnowledgeIndex()>;
    using UseRecorder = std::function<void(const std::vector<QUuid>& ids, const QDateTime& now)>;

    // Without a recorder, use goes uncounted.
    IndexedDictationKnowledge(IndexSource index, UseRecorder recordUse);

    std::optional<StylePerson> person(const MessageRecipients& recipients,
                                      const std::optional<QString>& writer) const override;
    Selection select(const Query& query, bool isCloud, const QDateTime& now) const override;
    void recordUse(const std::vector<QUuid>& ids, const QDateTime& now) const override;

private:
    IndexSource index_;
    UseRecorder recordUse_;
};
