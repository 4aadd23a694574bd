#pragma once

#include <QQuickItem>
#include <QString>

// The item of that object name at or below `parent`, searched through the visual tree: the items a
// repeater makes are not the object children of the item they stand in.
inline QQuickItem* itemNamed(QQuickItem* parent, const QString& name)
{
    if (parent->objectName() == name) {
        return parent;
    }
    for (QQuickItem* child : parent->childItems()) {
        if (QQuickItem* found = itemNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Every item of that object name at or below `parent`, in the order of the visual tree.
inline QList<QQuickItem*> itemsNamed(QQuickItem* parent, const QString& name)
{
    QList<QQuickItem*> found;
    if (parent->objectName() == name) {
        found.append(parent);
    }
    for (QQuickItem* child : parent->childItems()) {
        found.append(itemsNamed(child, name));
    }
    return found;
}
