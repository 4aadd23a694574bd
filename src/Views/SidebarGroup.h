#pragma once

#include "Views/SidebarItem.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The sections of the sidebar. `app` is drawn apart, below the scrolling list of the others.
enum class SidebarGroup {
    main,
    dictation,
    activity,
    app,
};

// The groups of the sidebar's scrolling list, in order.
inline constexpr std::array<SidebarGroup, 3> navigationSidebarGroups {SidebarGroup::main, SidebarGroup::dictation,
                                                                      SidebarGroup::activity};

QString toRaw(SidebarGroup group);
// The heading over the group's rows; none for the groups drawn without one.
std::optional<QString> title(SidebarGroup group);
std::vector<SidebarItem> items(SidebarGroup group);
