#pragma once

#include "Views/Components/SpeechDownloadSource.h"

class DefaultsStore;
class ModelDownloadService;

// The app's speech-model downloads as a download status reads them; a retry is adopted into the
// given defaults store.
class LiveSpeechDownloadSource : public SpeechDownloadSource {
    Q_OBJECT

public:
    LiveSpeechDownloadSource(ModelDownloadService& downloads, DefaultsStore& defaults, QObject* parent = nullptr);

    double progress(const QString& variant) const override;
    bool isDownloading(const QString& variant) const override;
    std::optional<QString> error(const QString& variant) const override;
    bool isModelDownloaded(const QString& variant) const override;
    void retry(const QString& variant) override;
    void download(const QString& variant) override;
    void cancel(const QString& variant) override;
    QCoro::Task<> refresh() override;
    QCoro::Task<QString> deleteModel(QString variant) override;

private:
    ModelDownloadService& downloads_;
    DefaultsStore& defaults_;
};
