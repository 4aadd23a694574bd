#include "Views/SidebarGroup.h"

QString toRaw(SidebarGroup group)
{
    switch (group) {
    case SidebarGroup::main: return QStringLiteral("main");
    case SidebarGroup::dictation: return QStringLiteral("dictation");
    case SidebarGroup::activity: return QStringLiteral("activity");
    case SidebarGroup::app: return QStringLiteral("app");
    }
    return {};
}

std::optional<QString> title(SidebarGroup group)
{
    switch (group) {
    case SidebarGroup::dictation: return QStringLiteral("Dictation");
    case SidebarGroup::activity: return QStringLiteral("Activity");
    case SidebarGroup::main:
    case SidebarGroup::app: return std::nullopt;
    }
    return std::nullopt;
}

std::vector<SidebarItem> items(SidebarGroup group)
{
    switch (group) {
    case SidebarGroup::main: return {SidebarItem::home, SidebarItem::knowledge, SidebarItem::writing};
    case SidebarGroup::dictation:
        return {SidebarItem::rewriting, SidebarItem::dictionary, SidebarItem::transcribeAudio};
    case SidebarGroup::activity: return {SidebarItem::history, SidebarItem::statistics};
    case SidebarGroup::app: return {SidebarItem::models, SidebarItem::settings};
    }
    return {};
}
