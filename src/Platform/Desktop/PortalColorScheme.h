#pragma once

#include "Theme/DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>

// The desktop's "color-scheme" from the settings portal (1 dark, 2 light, 0 no preference),
// read once with a short time-out and then followed through SettingChanged.
class PortalColorScheme : public DesktopColorScheme {
    Q_OBJECT

public:
    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";
    static constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
    static constexpr const char* colorSchemeKey = "color-scheme";
    static constexpr int readTimeoutMilliseconds = 300;

    explicit PortalColorScheme(QDBusConnection connection = QDBusConnection::sessionBus(),
                               QString service = QString::fromLatin1(portalService), QObject* parent = nullptr);

    std::optional<bool> prefersDark() const override { return prefersDark_; }

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void apply(const QVariant& value);

    std::optional<bool> prefersDark_;
};
