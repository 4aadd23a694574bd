#pragma once

#include "Services/Companion/NoDraft.h"

// The small notice that tells why no draft comes, beside the place it is about. Main thread only.
class WritingNoticeDisplay {
public:
    virtual ~WritingNoticeDisplay() = default;

    virtual void show(const NoDraft& noDraft) = 0;
    virtual void hide() = 0;
};
