#pragma once

#include "Services/Fields/WritingInsertionResult.h"
#include "Services/Observation/ScreenDraftObservation.h"

#include <QString>
#include <functional>

// Puts a screen draft into the window it was read from, after checking the window, the consent
// and that no input happened since the reading. The completion runs on the main thread.
class ScreenDraftSubmitter {
public:
    virtual ~ScreenDraftSubmitter() = default;

    virtual void submit(const QString& text, const ScreenDraftObservation& observation,
                        std::function<void(WritingInsertionResult)> completion) = 0;
};
