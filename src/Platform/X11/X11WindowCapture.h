#pragma once

#include "Platform/X11/XcbHandles.h"
#include "Services/Fields/ScreenCapture.h"

#include <QMutex>
#include <QString>

// Captures windows of the X display over an xcb connection of its own. Under a compositing
// manager a window's own off-screen pixmap is read; without one, what the screen shows of it,
// with any window stacked above blanked.
class X11WindowCapture : public ScreenCapture {
public:
    // Connects to the named display (the DISPLAY variable when empty) on first need.
    explicit X11WindowCapture(QString displayName = QString());

    static X11WindowCapture& shared();

    bool isAvailable() override;
    std::optional<Window> frontWindow(qint64 processIdentifier) override;
    std::optional<Image> capture(quint32 window) override;

private:
    xcb_connection_t* connection();
    std::optional<QRect> area(std::uint32_t window);
    std::optional<std::uint32_t> topLevel(std::uint32_t window);
    bool isOrdinaryAndShown(std::uint32_t window);
    bool hasCompositingManager();
    std::optional<Image> composited(std::uint32_t window, const QRect& area);
    std::optional<Image> onScreen(std::uint32_t window, const QRect& area);
    std::optional<QImage> image(std::uint32_t drawable, const QRect& rect);

    QString displayName_;
    QMutex mutex_;
    XcbConnection connection_;
    bool hasFailed_ = false;
    int screenNumber_ = 0;
    std::uint32_t root_ = 0;
    QRect rootArea_;
};
