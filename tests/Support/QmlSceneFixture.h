#pragma once

#include "Support/LogCapture.h"
#include "Support/QuickItemSearch.h"
#include "Support/ShownItems.h"
#include "Support/TemporaryFolder.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

// A QML scene shown offscreen in a window of its own, over a navigator and the app's theme of its
// own. A page test loads the page over a fake view model, as the main view loads it:
//
//     FakeHistoryViewModel viewModel;
//     loadPage(QStringLiteral("Views/Screens/History/HistoryPage.qml"), &viewModel);
//     click(item(QStringLiteral("history-clear")));
class QmlSceneFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // QML source text, made with `properties` as its initial properties (`navigatorProperty()` for
    // a scene that takes the fixture's navigator).
    void load(const char* source, QSize size, const QVariantMap& properties = {});
    // A main-window page by its file below src/, given `viewModel` as its required `viewModel`.
    void loadPage(const QString& qmlFile, QObject* viewModel, QSize size = QSize(960, 748));

    // The item of that object name in the scene, or null.
    QQuickItem* item(const QString& name) const { return itemNamed(root.get(), name); }
    // The same anywhere in the window, popups over the scene included; null when there is none.
    QQuickItem* anywhere(const QString& name) const { return itemNamed(window.contentItem(), name); }
    // The visible item of that object name anywhere in the window; null when none shows.
    QQuickItem* shown(const QString& name) const { return shownItem(window, name); }
    // The same once it has come up and a popup has finished opening; null when it did not come.
    QQuickItem* awaitShown(const QString& name) const { return awaitShownItem(window, name); }
    void click(QQuickItem* target);
    // Whether the confirmation alert came up within a few seconds; once it has, its opening
    // transition is over, so its buttons take clicks.
    bool waitForAlert();
    QVariantMap navigatorProperty() { return {{QStringLiteral("navigator"), QVariant::fromValue(&navigator)}}; }
    static QString accessibleName(QObject* object);
    // What the scene warned of so far: QML errors, binding errors, unknown symbols.
    QStringList warnings() const;

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    Theme theme {&defaults};
    LogCapture log;
    AppNavigator navigator {defaults};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

private:
    void show(QQuickItem* made, const QString& errors, QSize size);
};
