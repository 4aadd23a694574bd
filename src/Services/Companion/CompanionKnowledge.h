#pragma once

#include "Services/Knowledge/WrittenMessage.h"

// What the companion tells knowledge learning: that its settings may have changed, that the user
// asked to forget everything (the notes included), and each finished message. Main thread only.
class CompanionKnowledge {
public:
    virtual ~CompanionKnowledge() = default;

    virtual void settingsChanged() = 0;
    virtual void forgetEverything() = 0;
    // Queued for learning when the settings admit it, else dropped.
    virtual void finished(const WrittenMessage& message) = 0;
};
