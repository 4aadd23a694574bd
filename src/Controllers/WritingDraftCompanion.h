#pragma once

// What the dictation key asks of the writing companion: whether writing suggestions are on
// (then quick taps are counted) and a draft for the field in front; and what the recorder tells
// it, so that no suggestion shows while the user dictates.
class WritingDraftCompanion {
public:
    virtual ~WritingDraftCompanion() = default;

    virtual bool suggests() const = 0;
    virtual void draftNow(bool explains) = 0;
    virtual void dictationStarted() = 0;
    virtual void dictationEnded() = 0;
};
