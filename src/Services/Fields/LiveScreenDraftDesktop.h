#pragma once

#include "Services/Fields/ScreenDraftDesktop.h"

#include <chrono>

class DefaultsStore;

// The screen draft reader's desktop: the front app and its window from the window manager, the
// canvas, its active frame and focus over the accessibility bus, the canvas's lines from a
// capture of the window, and the paste through the clipboard service.
class LiveScreenDraftDesktop : public ScreenDraftDesktop {
public:
    // A canvas narrower or lower than this holds too little text to draft from.
    static constexpr qreal smallestWidth = 120;
    static constexpr qreal smallestHeight = 80;
    // The active frame is read with the bus's usual bound while a reading is made, and with a far
    // shorter one on the main thread just before pasting.
    static constexpr std::chrono::milliseconds readingTimeout {120};
    static constexpr std::chrono::milliseconds pasteTimeout {20};

    LiveScreenDraftDesktop(DefaultsStore& defaults, ScreenText& screen);

    // Whether a focused element's frame can be the canvas of the window it lies in.
    static bool fitsCanvas(const std::optional<QRectF>& canvas, const QRectF& window);

    bool isAccessible() override;
    std::optional<ScreenDraftTarget> target(qint64 pid) override;
    std::optional<std::vector<ScreenText::Line>> lines(const ScreenDraftTarget& target) override;
    std::optional<ScreenDraftInsertion> insertion(const ScreenDraftTarget& target,
                                                  const std::vector<ScreenText::Line>& lines) override;
    bool showsWindow(const ScreenDraftTarget& target) override;
    bool mayPaste(const ScreenDraftTarget& target) override;
    bool copy(const QString& text) override;
    bool paste() override;

private:
    bool isExcluded(const QString& app) const;

    DefaultsStore& defaults_;
    ScreenText& screen_;
};
