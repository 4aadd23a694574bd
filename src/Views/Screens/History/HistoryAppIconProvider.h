#pragma once

#include <QQuickImageProvider>
#include <QString>
#include <optional>

// "image://appicon/<app id>": the icon of the app a dictation went to, for the history cards,
// through the process-wide cache of AppIcons. The engine calls it on the main thread, as the
// cards' images load synchronously.
class HistoryAppIconProvider : public QQuickImageProvider {
public:
    static constexpr const char* providerId = "appicon";
    // The 13-point icon, at twice its size for sharp edges on dense screens.
    static constexpr QSize iconSize {26, 26};

    HistoryAppIconProvider();

    // The image source for an app's icon; empty, so no image, for no id or an app whose icon is
    // not found.
    static QString source(const std::optional<QString>& appId);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
