#include "Views/SidebarItem.h"

QString toRaw(SidebarItem item)
{
    switch (item) {
    case SidebarItem::home: return QStringLiteral("Home");
    case SidebarItem::knowledge: return QStringLiteral("Knowledge");
    case SidebarItem::writing: return QStringLiteral("Writing");
    case SidebarItem::rewriting: return QStringLiteral("Rewriting");
    case SidebarItem::dictionary: return QStringLiteral("Dictionary");
    case SidebarItem::transcribeAudio: return QStringLiteral("Transcribe a file");
    case SidebarItem::history: return QStringLiteral("History");
    case SidebarItem::statistics: return QStringLiteral("Statistics");
    case SidebarItem::models: return QStringLiteral("Models");
    case SidebarItem::settings: return QStringLiteral("Settings");
    }
    return {};
}

template <>
std::optional<SidebarItem> fromRaw<SidebarItem>(const QString& raw)
{
    return firstWithRaw<SidebarItem>(raw, allSidebarItems);
}

QString icon(SidebarItem item)
{
    switch (item) {
    case SidebarItem::home: return QStringLiteral("house");
    case SidebarItem::knowledge: return QStringLiteral("sparkles");
    case SidebarItem::writing: return QStringLiteral("pencil.line");
    case SidebarItem::rewriting: return QStringLiteral("text.badge.star");
    case SidebarItem::dictionary: return QStringLiteral("character.book.closed");
    case SidebarItem::transcribeAudio: return QStringLiteral("waveform");
    case SidebarItem::history: return QStringLiteral("doc.text");
    case SidebarItem::statistics: return QStringLiteral("chart.bar");
    case SidebarItem::models: return QStringLiteral("cpu");
    case SidebarItem::settings: return QStringLiteral("gearshape");
    }
    return {};
}
