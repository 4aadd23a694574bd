#pragma once

#include "Controllers/WritingDraftCompanion.h"

class WritingCompanionService;

// The writing companion as the dictation key and the recorder reach it. Main thread only.
class AppWritingCompanion : public WritingDraftCompanion {
public:
    // The service outlives this.
    explicit AppWritingCompanion(WritingCompanionService& service);

    bool suggests() const override;
    void draftNow(bool explains) override;
    void dictationStarted() override;
    void dictationEnded() override;

private:
    WritingCompanionService& service_;
};
