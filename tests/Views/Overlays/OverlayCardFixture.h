#pragma once

#include "Support/TemporaryFolder.h"
#include "Theme/AppFonts.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/TarvikQml.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

// An overlay's card made over its view, offscreen in the light appearance with the bundled fonts.
class OverlayCardFixture : public testing::Test {
protected:
    void SetUp() override
    {
        AppFonts::registerBundledFonts();
        defaults.setValue(QString::fromLatin1(appThemeKey), QStringLiteral("Light"));
        Theme::install(&theme);
        TarvikQml::prepare(engine);
    }

    void TearDown() override
    {
        root.reset();
        Theme::install(nullptr);
    }

    // The card of the QML file over `view`, kept in `root`; null when it could not be made.
    QQuickItem* make(const char* file, QObject* view)
    {
        QQmlComponent component(&engine, TarvikQml::fileUrl(QString::fromLatin1(file)));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue(view)}})));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        return root.get();
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    Theme theme {&defaults};
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
};
