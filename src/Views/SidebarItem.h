#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

// The pages of the main window, in sidebar order. The raw value is the page's title, which also
// identifies it.
enum class SidebarItem {
    home,
    knowledge,
    writing,
    rewriting,
    dictionary,
    transcribeAudio,
    history,
    statistics,
    models,
    settings,
};

inline constexpr std::array<SidebarItem, 10> allSidebarItems {
    SidebarItem::home,       SidebarItem::knowledge,       SidebarItem::writing, SidebarItem::rewriting,
    SidebarItem::dictionary, SidebarItem::transcribeAudio, SidebarItem::history, SidebarItem::statistics,
    SidebarItem::models,     SidebarItem::settings,
};

QString toRaw(SidebarItem item);
template <>
std::optional<SidebarItem> fromRaw<SidebarItem>(const QString& raw);

// The symbol shown beside the title.
QString icon(SidebarItem item);
