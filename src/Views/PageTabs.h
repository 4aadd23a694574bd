#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The tab models of the tabbed pages, for their tab strips: `PageTabs.knowledge` and so on.
class PageTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList knowledge READ knowledge CONSTANT)
    Q_PROPERTY(QVariantList settings READ settings CONSTANT)

public:
    using QObject::QObject;

    static QVariantList knowledge();
    static QVariantList settings();
};
