#include "Views/Screens/Home/HomeKnowledgeEvent.h"

#include "Models/LearnedItem.h"
#include "Models/StyleGuide.h"
#include "Services/Knowledge/KnowledgeEntry.h"

#include <algorithm>

namespace {

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

HomeKnowledgeEvent learnedWordEvent(const LearnedItem& item)
{
    HomeKnowledgeEvent event {
        QStringLiteral("word-") + uuidText(item.id), item.updatedAt, {}, {}, {}, KnowledgeTab::words};
    if (item.kind == LearnedItemKind::term) {
        event.icon = QStringLiteral("character.cursor.ibeam");
        event.title = item.written;
        event.detail = QStringLiteral("Spelling");
    } else {
        event.icon = QStringLiteral("arrow.right");
        event.title = QStringLiteral("\u201C%1\u201D becomes \u201C%2\u201D").arg(item.heard, item.written);
        event.detail = item.status == LearnedItemStatus::active ? QStringLiteral("Correction, in use")
                                                                : QStringLiteral("Correction, on trial");
    }
    return event;
}

HomeKnowledgeEvent styleGuideEvent(const StyleGuide& guide)
{
    return {QStringLiteral("guide-") + guide.scope.id(),
            guide.updatedAt,
            QStringLiteral("text.book.closed"),
            QStringLiteral("Style guide for ") + displayName(guide.scope.surface).toLower(),
            guide.notes.isEmpty() ? QStringLiteral("Style guide") : guide.notes.first(),
            KnowledgeTab::style};
}

HomeKnowledgeEvent noteEvent(const KnowledgeEntry& note)
{
    return {QStringLiteral("note-") + uuidText(note.id),
            note.changed,
            systemImage(note.kind),
            note.subject,
            note.text,
            KnowledgeTab::notes};
}

}

std::vector<HomeKnowledgeEvent> HomeKnowledgeEvent::recent(const std::vector<LearnedItem>& items,
                                                           const std::vector<StyleGuide>& guides,
                                                           const std::vector<KnowledgeEntry>& notes, qsizetype limit)
{
    std::vector<HomeKnowledgeEvent> events;
    for (const LearnedItem& item : items) {
        if (item.status != LearnedItemStatus::retired) {
            events.push_back(learnedWordEvent(item));
        }
    }
    for (const StyleGuide& guide : guides) {
        events.push_back(styleGuideEvent(guide));
    }
    for (const KnowledgeEntry& note : notes) {
        events.push_back(noteEvent(note));
    }
    std::stable_sort(events.begin(), events.end(), [](const HomeKnowledgeEvent& left, const HomeKnowledgeEvent& right) {
        return left.date > right.date;
    });
    if (qsizetype(events.size()) > std::max<qsizetype>(limit, 0)) {
        events.resize(std::size_t(std::max<qsizetype>(limit, 0)));
    }
    return events;
}
