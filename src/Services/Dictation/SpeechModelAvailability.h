#pragma once

#include <QString>

// Whether a chosen speech model is on disk, as the model download service knows it. Until that
// service is wired, every chosen model counts as present and a missing one fails at its load.
class SpeechModelAvailability {
public:
    virtual ~SpeechModelAvailability() = default;

    virtual bool isModelDownloaded(const QString& variant) const = 0;
};
