#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

// What the speech-model views show of the downloads, per variant, and the actions they offer.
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
    // Starts the variant's download; the selection is left alone.
    virtual void download(const QString& variant) = 0;
    // Stops the variant's download and removes what it had fetched.
    virtual void cancel(const QString& variant) = 0;
    // Reads the disk again, so models downloaded or deleted elsewhere show as they are.
    virtual QCoro::Task<> refresh() = 0;
    // Removes the variant's files; answers a status line for the log.
    virtual QCoro::Task<QString> deleteModel(QString variant) = 0;

signals:
    void progressChanged();
    // A download started, stopped or failed.
    void stateChanged();
};
