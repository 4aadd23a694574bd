#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The sidebar's groups for its view: each a map of `title` ("" for none) and `items`, each item a
// map of `id` (its title) and `icon`.
class SidebarContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList navigationGroups READ navigationGroups CONSTANT)
    Q_PROPERTY(QVariantMap appGroup READ appGroup CONSTANT)

public:
    using QObject::QObject;

    // The groups of the scrolling list, in order.
    static QVariantList navigationGroups();
    // The group drawn below the list.
    static QVariantMap appGroup();
};
