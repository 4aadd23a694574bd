#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

// The tabs of the Settings page, in the order of its tab strip. The raw value identifies a tab;
// the title is what the strip shows ("language" is titled "Speech & microphone").
enum class SettingsTab {
    general,
    shortcuts,
    language,
    privacy,
};

inline constexpr std::array<SettingsTab, 4> allSettingsTabs {SettingsTab::general, SettingsTab::shortcuts,
                                                             SettingsTab::language, SettingsTab::privacy};

QString toRaw(SettingsTab tab);
template <>
std::optional<SettingsTab> fromRaw<SettingsTab>(const QString& raw);
QString title(SettingsTab tab);
QString icon(SettingsTab tab);
