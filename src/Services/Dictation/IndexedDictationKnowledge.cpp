#include "Services/Dictation/IndexedDictationKnowledge.h"

#include "Services/Knowledge/KnowledgeGuidance.h"

IndexedDictationKnowledge::IndexedDictationKnowledge(IndexSource index, UseRecorder recordUse)
    : index_(std::move(index))
    , recordUse_(std::move(recordUse))
{
}

std::optional<StylePerson> IndexedDictationKnowledge::person(const MessageRecipients& recipients,
                                                             const std::optional<QString>& writer) const
{
    return StylePerson::main(recipients, writer, index_());
}

DictationKnowledge::Selection IndexedDictationKnowledge::select(const Query& query, bool isCloud,
                                                                const QDateTime& now) const
{
    const KnowledgeQuery asked = KnowledgeGuidance::query(query.text, query.appName, query.surface, query.windowTitle,
                                                          query.recipients, query.nearby);
    const std::vector<KnowledgeEntry> notes = KnowledgeGuidance::select(index_(), asked, isCloud, {}, now);
    Selection selection;
    selection.lines = KnowledgeGuidance::lines(notes);
    for (const KnowledgeEntry& note : KnowledgeGuidance::ordered(notes)) {
        selection.ids.push_back(note.id);
    }
    selection.section = &KnowledgeGuidance::section;
    return selection;
}

void IndexedDictationKnowledge::recordUse(const std::vector<QUuid>& ids, const QDateTime& now) const
{
    if (recordUse_) {
        recordUse_(ids, now);
    }
}
