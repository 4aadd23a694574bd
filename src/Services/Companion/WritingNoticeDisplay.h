#pragma once

#include "Services/Companion/NoDraft.h"
#include "Services/Companion/WritingNotice.h"

#include <QRectF>
#include <optional>

// How the companion shows a notice beside the caret or the pointer. Rectangles are in screen
// points with the origin at the top left of the main screen. Main thread only.
class WritingNoticeDisplay {
public:
    virtual ~WritingNoticeDisplay() = default;

    // Under `near`, or at the pointer without it.
    virtual void show(const WritingNotice& notice, const std::optional<QRectF>& near) = 0;
    virtual void show(const NoDraft& noDraft) = 0;
    // Does nothing when no notice is shown.
    virtual void hide() = 0;
};
