#pragma once

#include "Services/Fields/ScreenDraftReading.h"
#include "Services/Fields/ScreenText.h"

#include <QString>
#include <optional>
#include <vector>

// What the screen draft reader asks of the desktop: the canvas editor in front, its text and
// the paste. Accessibility calls keep to short time-outs.
class ScreenDraftDesktop {
public:
    virtual ~ScreenDraftDesktop() = default;

    // Screen capture works and the accessibility bus can be trusted.
    virtual bool isAccessible() = 0;
    // The frontmost process's permitted canvas editor with its window and focus; nothing when the
    // process is not in front, the field may not be read, or it is no canvas.
    virtual std::optional<ScreenDraftTarget> target(qint64 pid) = 0;
    // The lines recognised inside the canvas of a fresh capture of the target's window, when the
    // window is unchanged.
    virtual std::optional<std::vector<ScreenText::Line>> lines(const ScreenDraftTarget& target) = 0;
    // The text around the caret, when the focus is still the target's and agrees with the screen.
    virtual std::optional<ScreenDraftInsertion> insertion(const ScreenDraftTarget& target,
                                                          const std::vector<ScreenText::Line>& lines) = 0;
    // The process is in front with the target's window unchanged.
    virtual bool showsWindow(const ScreenDraftTarget& target) = 0;
    // Main thread. Suggestions are on, the app not excluded, and its window, active frame and
    // focus are still the target's.
    virtual bool mayPaste(const ScreenDraftTarget& target) = 0;
    // Main thread. The clipboard holds the text when read back.
    virtual bool copy(const QString& text) = 0;
    // Main thread. Whether the paste keystroke was sent.
    virtual bool paste() = 0;
};
