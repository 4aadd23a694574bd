#pragma once

#include <QObject>
#include <QString>
#include <optional>

// What a speech-model download status shows of the downloads, per variant, and its one action.
// The app's form is LiveSpeechDownloadSource; a test gives its own. Main thread only.
class SpeechDownloadSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // 0 to 1; 0 for a variant never touched.
    virtual double progress(const QString& variant) const = 0;
    virtual bool isDownloading(const QString& variant) const = 0;
    virtual std::optional<QString> error(const QString& variant) const = 0;
    // Reads the disk, so it is asked when a download starts, stops or fails, not on every tick.
    virtual bool isModelDownloaded(const QString& variant) const = 0;
    // Downloads the variant again and makes it the selected model once it is complete.
    virtual void retry(const QString& variant) = 0;

signals:
    void progressChanged();
    // A download started, stopped or failed.
    void stateChanged();
};
