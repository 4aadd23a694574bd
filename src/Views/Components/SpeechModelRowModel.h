#pragma once

#include "Models/AIModel.h"
#include "Utilities/Scheduler.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class DefaultsStore;
class SpeechDownloadSource;
class TranscriptionManager;

// What the card of one speech model shows and does: its download state from the downloads, its
// status badge and action, and the load that makes it the selected model. The list that shows
// the cards owns one of these per variant, so a card scrolled away and back finds its load
// still running; the card itself is only a view of it.
//
// A load is never cancelled: it outlives this object, and when it succeeds the selection is
// written even if the card and its list are gone by then. Loads run in turn in the manager, so
// the last "Use" clicked wins. Main thread only.
class SpeechModelRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A speech-model row is made by the list that shows it.")
    Q_PROPERTY(QString variant READ variant CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString details READ details CONSTANT)
    Q_PROPERTY(QString size READ size CONSTANT)
    Q_PROPERTY(bool isEnglishOnly READ isEnglishOnly CONSTANT)
    Q_PROPERTY(double speed READ speed CONSTANT)
    Q_PROPERTY(QString speedTier READ speedTier CONSTANT)
    Q_PROPERTY(double accuracy READ accuracy CONSTANT)
    Q_PROPERTY(QString accuracyTier READ accuracyTier CONSTANT)
    // Empty when this computer has memory enough.
    Q_PROPERTY(QString ramWarning READ ramWarning CONSTANT)
    Q_PROPERTY(bool isActive READ isActive NOTIFY stateChanged)
    Q_PROPERTY(bool isDownloaded READ isDownloaded NOTIFY stateChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY stateChanged)
    // "Selected", "Installed" or empty.
    Q_PROPERTY(QString statusBadge READ statusBadge NOTIFY stateChanged)
    // "none", "loading", "use", "cancel" or "download".
    Q_PROPERTY(QString action READ action NOTIFY stateChanged)
    Q_PROPERTY(bool showsRemoveButton READ showsRemoveButton NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingModel READ isLoadingModel NOTIFY stateChanged)
    // Empty while the last load from this row did not fail.
    Q_PROPERTY(QString loadError READ loadError NOTIFY stateChanged)
    Q_PROPERTY(QString stageText READ stageText NOTIFY stageTextChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY stateChanged)
    Q_PROPERTY(bool isTakingLong READ isTakingLong NOTIFY stateChanged)
    // Once true the speed and accuracy bars stay filled.
    Q_PROPERTY(bool appeared READ appeared NOTIFY appearedChanged)

public:
    enum class Action { none, loading, use, cancel, download };

    // What the badge and the action column show in one state.
    struct Controls {
        QString statusBadge;
        Action action = Action::download;
        bool showsRemoveButton = false;

        bool operator==(const Controls&) const = default;
    };

    // What every row of a list shares. The defaults store, the downloads and the manager outlive
    // every load a row starts.
    struct Services {
        SpeechDownloadSource& downloads;
        TranscriptionManager& transcription;
        DefaultsStore& defaults;
        Scheduler& scheduler;
        std::function<QDateTime()> now;
        int deviceRAMGB;
    };

    // The first state that holds decides: downloaded and selected, downloaded and loading,
    // downloaded, downloading, neither.
    static Controls controls(bool isDownloaded, bool isActive, bool isLoadingModel, bool isDownloading);
    // Whole percent, the fraction dropped.
    static QString percentText(double progress);
    // Nothing up to 15 s, then the whole seconds up to 30 s, then a warning.
    static QString elapsedText(double seconds);
    static QString stageText(const QString& loadingStage);

    SpeechModelRowModel(AIModel model, Services services, QObject* parent = nullptr);
    ~SpeechModelRowModel() override;

    const AIModel& model() const { return model_; }
    QString variant() const { return model_.variant; }
    QString name() const { return model_.name; }
    QString details() const { return model_.details; }
    QString size() const { return model_.size; }
    bool isEnglishOnly() const { return model_.isEnglishOnly(); }
    double speed() const { return model_.speed; }
    QString speedTier() const { return model_.speedTier(); }
    double accuracy() const { return model_.accuracy; }
    QString accuracyTier() const { return model_.accuracyTier(); }
    QString ramWarning() const;

    bool isActive() const;
    // A progress of 1 counts before the disk is asked.
    bool isDownloaded() const { return progress_ >= 1 || isOnDisk_; }
    bool isDownloading() const { return isDownloading_; }
    double progress() const { return progress_; }
    QString percentText() const { return percentText(progress_); }
    Controls controls() const { return controls(isDownloaded(), isActive(), isLoadingModel_, isDownloading_); }
    QString statusBadge() const { return controls().statusBadge; }
    QString action() const;
    bool showsRemoveButton() const { return controls().showsRemoveButton; }
    bool isLoadingModel() const { return isLoadingModel_; }
    QString loadError() const { return loadError_.value_or(QString()); }
    QString stageText() const;
    double loadingElapsed() const { return loadingElapsed_; }
    QString elapsedText() const { return elapsedText(loadingElapsed_); }
    bool isTakingLong() const { return loadingElapsed_ > 30; }
    bool appeared() const { return appeared_; }

    // Loads the model and selects it once loaded; does nothing while this row's load runs.
    Q_INVOKABLE void use();
    Q_INVOKABLE void download();
    Q_INVOKABLE void cancel();
    // Asks the list to remove the model; the row removes nothing itself.
    Q_INVOKABLE void remove();
    Q_INVOKABLE void markAppeared();

signals:
    void stateChanged();
    void stageTextChanged();
    void appearedChanged();
    void removeRequested(const QString& variant);

private:
    static QCoro::Task<> loadAndSelect(QPointer<SpeechModelRowModel> row, TranscriptionManager& transcription,
                                       QString variant, std::function<void(const QString&)> select);
    void readDownloads(bool asksDisk);
    void finishLoad(std::optional<QString> failure);
    void scheduleTick();
    void stopLoadingTimer();

    AIModel model_;
    Services services_;
    double progress_ = 0;
    bool isDownloading_ = false;
    bool isOnDisk_ = false;
    bool isLoadingModel_ = false;
    std::optional<QString> loadError_;
    std::optional<QDateTime> loadingStartTime_;
    double loadingElapsed_ = 0;
    std::unique_ptr<Scheduler::Call> loadingTimer_;
    bool appeared_ = false;
};
