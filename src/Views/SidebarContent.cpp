#include "Views/SidebarContent.h"

#include "Views/SidebarGroup.h"

namespace {

QVariantMap groupModel(SidebarGroup group)
{
    QVariantList rows;
    for (const SidebarItem item : items(group)) {
        rows.append(QVariantMap {{QStringLiteral("id"), toRaw(item)}, {QStringLiteral("icon"), icon(item)}});
    }
    return {{QStringLiteral("title"), title(group).value_or(QString())}, {QStringLiteral("items"), rows}};
}

}

QVariantList SidebarContent::navigationGroups()
{
    QVariantList groups;
    for (const SidebarGroup group : navigationSidebarGroups) {
        groups.append(groupModel(group));
    }
    return groups;
}

QVariantMap SidebarContent::appGroup()
{
    return groupModel(SidebarGroup::app);
}
