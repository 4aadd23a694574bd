#pragma once

#include "Models/AIModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

class SpeechDownloadSource;

// What the status of one speech-model download says: failed with the reason, ready, or the
// progress of the download. Follows the source; starts nothing unless asked to retry.
// Main thread only.
class SpeechDownloadStatusModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A download status is made over the app's downloads.")
    Q_PROPERTY(QString variant READ variant WRITE setVariant NOTIFY variantChanged)
    // "failed", "ready" or "downloading".
    Q_PROPERTY(QString state READ state NOTIFY shownChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY shownChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY shownChanged)
    Q_PROPERTY(double progress READ progress NOTIFY shownChanged)

public:
    enum class State { failed, ready, downloading };

    struct Shown {
        State state = State::downloading;
        QString headline;
        QString errorText;
        double progress = 0;

        bool operator==(const Shown&) const = default;
    };

    // An error counts only while no new download of the variant runs; a complete model is ready
    // whatever the progress map still says.
    static Shown describe(const QString& name, double progress, bool downloading, const std::optional<QString>& error,
                          bool installed);
    // The catalogue's name for the variant, "Speech model" when it has none.
    static QString modelName(const std::vector<AIModel>& catalog, const QString& variant);

    SpeechDownloadStatusModel(SpeechDownloadSource& source, std::vector<AIModel> catalog, QObject* parent = nullptr);

    QString variant() const { return variant_; }
    void setVariant(const QString& variant);
    const Shown& shown() const { return shown_; }
    QString state() const;
    QString headline() const { return shown_.headline; }
    QString errorText() const { return shown_.errorText; }
    double progress() const { return shown_.progress; }

    Q_INVOKABLE void retry();

signals:
    void variantChanged();
    void shownChanged();

private:
    void readInstalled();
    void update();

    SpeechDownloadSource& source_;
    std::vector<AIModel> catalog_;
    QString variant_;
    bool installed_ = false;
    Shown shown_;
};
