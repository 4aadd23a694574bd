#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <array>

// What a tab strip reads of a tab enumeration: for each case, in the enumeration's order, its
// raw value (`id`), `title` and symbol (`icon`). A tab enumeration gives toRaw, title and icon.
template <typename Tab, std::size_t count>
QVariantList pageTabModel(const std::array<Tab, count>& cases)
{
    QVariantList tabs;
    for (const Tab tab : cases) {
        tabs.append(QVariantMap {{QStringLiteral("id"), toRaw(tab)},
                                 {QStringLiteral("title"), title(tab)},
                                 {QStringLiteral("icon"), icon(tab)}});
    }
    return tabs;
}
