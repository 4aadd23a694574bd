#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

class DefaultsStore;

// The user's colour-scheme choice, stored under `appTheme` by its raw value ("Light", "Dark",
// "System"). `system` follows the appearance of the window something is drawn in.
enum class AppTheme {
    light,
    dark,
    system,
};

inline constexpr std::array<AppTheme, 3> allAppThemes {AppTheme::light, AppTheme::dark, AppTheme::system};
inline constexpr const char* appThemeKey = "appTheme";

QString toRaw(AppTheme theme);
template <>
std::optional<AppTheme> fromRaw<AppTheme>(const QString& raw);

// The stored choice; none when nothing or no raw value is stored, so each place can apply its
// own default.
std::optional<AppTheme> storedAppTheme(const DefaultsStore& defaults);

// The choice that applies: system when nothing or no raw value is stored.
AppTheme currentAppTheme(const DefaultsStore& defaults);
