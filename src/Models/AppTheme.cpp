#include "Models/AppTheme.h"

#include "Utilities/DefaultsStore.h"

QString toRaw(AppTheme theme)
{
    switch (theme) {
    case AppTheme::light: return QStringLiteral("Light");
    case AppTheme::dark: return QStringLiteral("Dark");
    case AppTheme::system: return QStringLiteral("System");
    }
    return {};
}

template <>
std::optional<AppTheme> fromRaw<AppTheme>(const QString& raw)
{
    return firstWithRaw<AppTheme>(raw, allAppThemes);
}

std::optional<AppTheme> storedAppTheme(const DefaultsStore& defaults)
{
    const auto raw = defaults.stringValue(QString::fromLatin1(appThemeKey));
    return raw ? fromRaw<AppTheme>(*raw) : std::nullopt;
}

AppTheme currentAppTheme(const DefaultsStore& defaults)
{
    return storedAppTheme(defaults).value_or(AppTheme::system);
}
