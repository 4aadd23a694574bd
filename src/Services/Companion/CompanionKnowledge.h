#pragma once

// What the companion tells knowledge learning: that its settings may have changed, and that the
// user asked to forget everything (the notes included). Main thread only.
class CompanionKnowledge {
public:
    virtual ~CompanionKnowledge() = default;

    virtual void settingsChanged() = 0;
    virtual void forgetEverything() = 0;
};
