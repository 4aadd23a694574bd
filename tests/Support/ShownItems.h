#pragma once

#include "Support/QuickItemSearch.h"

#include <QQuickWindow>
#include <QTest>

// The visible item of that object name in the window, popups over the scene included; null when
// none shows.
inline QQuickItem* shownItem(const QQuickWindow& window, const QString& name)
{
    for (QQuickItem* candidate : itemsNamed(window.contentItem(), name)) {
        if (candidate->isVisible()) {
            return candidate;
        }
    }
    return nullptr;
}

// The same, once it has come up within a few seconds and a popup's opening transition is over,
// so it takes clicks; null when it did not come.
inline QQuickItem* awaitShownItem(const QQuickWindow& window, const QString& name)
{
    if (!QTest::qWaitFor([&] { return shownItem(window, name) != nullptr; }, 5000)) {
        return nullptr;
    }
    QTest::qWait(300);
    return shownItem(window, name);
}
