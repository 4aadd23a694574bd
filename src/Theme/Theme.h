#pragma once

#include "Theme/Palette.h"
#include "Theme/TarvikTheme.h"
#include "Theme/Typography.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class DefaultsStore;
class DesktopColorScheme;
class QJSEngine;
class QQmlEngine;

// The look every view draws with, as the QML singleton `Theme`: the active appearance's
// colours, both palettes and the text styles. The app (or a test) installs the
// instance; views read `Theme.colors.bgCard`, `Theme.typography.bodyMedium`.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Palette* colors READ colors NOTIFY activeThemeChanged)
    Q_PROPERTY(Palette* lightColors READ lightColors CONSTANT)
    Q_PROPERTY(Palette* darkColors READ darkColors CONSTANT)
    Q_PROPERTY(Typography* typography READ typography CONSTANT)
    Q_PROPERTY(bool isDark READ isDark NOTIFY activeThemeChanged)

public:
    // Follows "appTheme" in the defaults (system without any) and, under system, the desktop's
    // scheme, or the application palette's lightness when the desktop states none. Not default
    // constructible, so QML takes the installed instance from create() instead of making one.
    explicit Theme(const DefaultsStore* defaults, DesktopColorScheme* desktop = nullptr, QObject* parent = nullptr);

    // The instance QML gets; the caller keeps ownership.
    static void install(Theme* theme);
    static Theme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    TarvikTheme activeTheme() const;
    bool isDark() const { return activeTheme() == TarvikTheme::dark; }
    Palette* colors() const { return isDark() ? darkColors() : lightColors(); }
    Palette* lightColors() const { return light_; }
    Palette* darkColors() const { return dark_; }
    Typography* typography() const { return typography_; }

signals:
    void activeThemeChanged();

private:
    bool systemIsDark() const;
    void update();

    const DefaultsStore* defaults_;
    QPointer<DesktopColorScheme> desktop_;
    Palette* light_;
    Palette* dark_;
    Typography* typography_;
    TarvikTheme shown_;
};
