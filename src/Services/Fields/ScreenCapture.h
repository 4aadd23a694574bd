#pragma once

#include <QImage>
#include <QRectF>
#include <optional>

// Captures one window of another app as it shows on screen. Any thread; each call blocks.
class ScreenCapture {
public:
    struct Window {
        quint32 id = 0;
        // The window's own area, without the window manager's frame, in screen coordinates.
        QRectF frame;
    };
    struct Image {
        QImage image;
        // The part of the screen the image shows: the window's area, less what lies off screen.
        QRectF bounds;
    };

    virtual ~ScreenCapture() = default;

    // Whether a screen can be captured at all; never prompts.
    virtual bool isAvailable() = 0;
    // The topmost ordinary window of the process that is shown and at least 120 × 120.
    virtual std::optional<Window> frontWindow(qint64 processIdentifier) = 0;
    // The window's own pixels at their own scale, with whatever covers it blanked.
    virtual std::optional<Image> capture(quint32 window) = 0;
};
