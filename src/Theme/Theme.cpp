#include "Theme/Theme.h"

#include "Theme/DesktopColorScheme.h"
#include "Utilities/DefaultsStore.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>

namespace {

// Below this window lightness the application palette counts as dark.
constexpr int darkPaletteLightness = 128;

QPointer<Theme>& installedTheme()
{
    static QPointer<Theme> theme;
    return theme;
}

}

Theme::Theme(const DefaultsStore* defaults, DesktopColorScheme* desktop, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , desktop_(desktop)
    , light_(new Palette(false, this))
    , dark_(new Palette(true, this))
    , typography_(new Typography(this))
{
    shown_ = activeTheme();
    if (defaults) {
        connect(defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
            if (key == QLatin1String(appThemeKey)) {
                update();
            }
        });
    }
    if (desktop) {
        connect(desktop, &DesktopColorScheme::changed, this, &Theme::update);
    }
}

void Theme::install(Theme* theme)
{
    installedTheme() = theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*)
{
    QPointer<Theme>& theme = installedTheme();
    if (!theme) {
        // Views loaded without an app (tests of a single view) draw as an unset setting would.
        theme = new Theme(nullptr, nullptr, QCoreApplication::instance());
    }
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

TarvikTheme Theme::activeTheme() const
{
    return ::activeTheme(defaults_ ? currentAppTheme(*defaults_) : AppTheme::system, systemIsDark());
}

bool Theme::systemIsDark() const
{
    if (const std::optional<bool> prefersDark = desktop_ ? desktop_->prefersDark() : std::nullopt) {
        return *prefersDark;
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::palette().color(QPalette::Window).lightness() < darkPaletteLightness;
}

void Theme::update()
{
    const TarvikTheme now = activeTheme();
    if (now != shown_) {
        shown_ = now;
        emit activeThemeChanged();
    }
}
