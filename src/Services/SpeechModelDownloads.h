#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

// The few speech-model download operations the setup guide uses, so it can be run against
// downloads of its own in tests.
struct SpeechModelDownloads {
    std::function<QCoro::Task<>()> refresh; // rescans which models are on disk
    std::function<bool(const QString& variant)> isInstalled;
    std::function<bool(const QString& variant)> isDownloading;
    // Starts the download and makes the model the selected one when it is done.
    std::function<void(const QString& variant)> start;
    std::function<void(const QString& variant)> cancel;

    // Over the app's download service; finished downloads are adopted into the app's defaults.
    static SpeechModelDownloads live();
};
