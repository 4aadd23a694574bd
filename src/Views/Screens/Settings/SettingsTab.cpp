#include "Views/Screens/Settings/SettingsTab.h"

QString toRaw(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("general");
    case SettingsTab::shortcuts: return QStringLiteral("shortcuts");
    case SettingsTab::language: return QStringLiteral("language");
    case SettingsTab::privacy: return QStringLiteral("privacy");
    }
    return {};
}

template <>
std::optional<SettingsTab> fromRaw<SettingsTab>(const QString& raw)
{
    return firstWithRaw<SettingsTab>(raw, allSettingsTabs);
}

QString title(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("General");
    case SettingsTab::shortcuts: return QStringLiteral("Shortcuts");
    case SettingsTab::language: return QStringLiteral("Speech & microphone");
    case SettingsTab::privacy: return QStringLiteral("Privacy");
    }
    return {};
}

QString icon(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("gearshape");
    case SettingsTab::shortcuts: return QStringLiteral("command");
    case SettingsTab::language: return QStringLiteral("globe");
    case SettingsTab::privacy: return QStringLiteral("hand.raised");
    }
    return {};
}
