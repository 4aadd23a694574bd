#include "Views/Screens/Knowledge/KnowledgeTab.h"

QString toRaw(KnowledgeTab tab)
{
    switch (tab) {
    case KnowledgeTab::overview: return QStringLiteral("overview");
    case KnowledgeTab::notes: return QStringLiteral("notes");
    case KnowledgeTab::style: return QStringLiteral("style");
    case KnowledgeTab::words: return QStringLiteral("words");
    }
    return {};
}

template <>
std::optional<KnowledgeTab> fromRaw<KnowledgeTab>(const QString& raw)
{
    return firstWithRaw<KnowledgeTab>(raw, allKnowledgeTabs);
}

QString title(KnowledgeTab tab)
{
    switch (tab) {
    case KnowledgeTab::overview: return QStringLiteral("Overview");
    case KnowledgeTab::notes: return QStringLiteral("Notes");
    case KnowledgeTab::style: return QStringLiteral("Style");
    case KnowledgeTab::words: return QStringLiteral("Words");
    }
    return {};
}

QString icon(KnowledgeTab tab)
{
    switch (tab) {
    case KnowledgeTab::overview: return QStringLiteral("square.text.square");
    case KnowledgeTab::notes: return QStringLiteral("note.text");
    case KnowledgeTab::style: return QStringLiteral("text.book.closed");
    case KnowledgeTab::words: return QStringLiteral("character.cursor.ibeam");
    }
    return {};
}
