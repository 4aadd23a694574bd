#pragma once

#include "Models/AIModel.h"
#include "Models/DeviceCapability.h"
#include "Utilities/DeleteLater.h"
#include "Views/Components/SpeechModelRowModel.h"
#include "Views/Screens/Models/CustomWhisperModelSheetModel.h"
#include "Views/Screens/Models/SpeechModelGroups.h"
#include "Views/Screens/Models/SpeechModelRemoval.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DefaultsStore;
class Scheduler;
class SpeechDownloadSource;
class TranscriptionManager;

// The speech tab of the Models page: the model dictation uses with its memory state and the
// downloaded models nothing uses, the model recommended for this computer, the catalogue by engine
// family with one row model per variant, the question before models are deleted, and the sheet
// that adds a user's own Whisper model.
//
// The tab keeps only view state: the selection, the user's models and the downloads are read from
// their owners and followed through their signals. Whether a model's files are on disk is asked
// once and kept until a rescan, a download starting or ending, a change of the user's models or a
// new showing of the tab. Loads, unloads and deletions outlive the tab; they reach it only through
// a guarded pointer. Main thread only.
class SpeechModelsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Models page makes its speech tab.")
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    // "No model selected yet" without one.
    Q_PROPERTY(QString currentModelName READ currentModelName NOTIFY changed)
    Q_PROPERTY(QString currentModelSymbol READ currentModelSymbol NOTIFY changed)
    // Empty unless the selected model is downloaded.
    Q_PROPERTY(QString memoryStatus READ memoryStatus NOTIFY changed)
    Q_PROPERTY(bool hasLoadError READ hasLoadError NOTIFY changed)
    // "busy", "unload", "load", or empty unless the selected model is downloaded.
    Q_PROPERTY(QString memoryAction READ memoryAction NOTIFY changed)
    Q_PROPERTY(bool canUnload READ canUnload NOTIFY changed)
    Q_PROPERTY(bool showsBetterPickHint READ showsBetterPickHint NOTIFY changed)
    // Empty while every downloaded model is in use.
    Q_PROPERTY(QString unusedText READ unusedText NOTIFY changed)
    Q_PROPERTY(QString unusedButtonTitle READ unusedButtonTitle NOTIFY changed)
    Q_PROPERTY(QString heroName READ heroName NOTIFY changed)
    Q_PROPERTY(QString heroReason READ heroReason NOTIFY changed)
    Q_PROPERTY(bool heroIsEnglishOnly READ heroIsEnglishOnly NOTIFY changed)
    Q_PROPERTY(double heroSpeed READ heroSpeed NOTIFY changed)
    Q_PROPERTY(QString heroSpeedTier READ heroSpeedTier NOTIFY changed)
    Q_PROPERTY(double heroAccuracy READ heroAccuracy NOTIFY changed)
    Q_PROPERTY(QString heroAccuracyTier READ heroAccuracyTier NOTIFY changed)
    Q_PROPERTY(QString heroSize READ heroSize NOTIFY changed)
    Q_PROPERTY(QString deviceSummary READ deviceSummary CONSTANT)
    // "download", "use" or "default".
    Q_PROPERTY(QString heroState READ heroState NOTIFY changed)
    Q_PROPERTY(bool heroShowsRemove READ heroShowsRemove NOTIFY changed)
    // [{title, subtitle, isCustom, rows: [SpeechModelRowModel]}], in list order.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
    Q_PROPERTY(bool isRemovalPending READ isRemovalPending NOTIFY changed)
    Q_PROPERTY(QString removalTitle READ removalTitle NOTIFY changed)
    Q_PROPERTY(QString removalMessage READ removalMessage NOTIFY changed)
    // Set while the sheet is open; a new one each time.
    Q_PROPERTY(CustomWhisperModelSheetModel* customModelSheet READ customModelSheet NOTIFY customModelSheetChanged)

public:
    // What the tab works over; all of it outlives the loads and deletions the tab starts.
    struct Services {
        DefaultsStore& defaults;
        SpeechDownloadSource& downloads;
        TranscriptionManager& transcription;
        Scheduler& scheduler;
        std::function<QDateTime()> now;
        DeviceCapability capability;
    };

    explicit SpeechModelsTabModel(Services services, QObject* parent = nullptr);
    ~SpeechModelsTabModel() override;

    // The catalogue entry of the selected variant; none when nothing or an unknown variant is.
    std::optional<AIModel> selectedModel() const;
    const AIModel& recommendedModel() const { return recommended_; }
    bool isDownloaded(const QString& variant) const;
    const std::vector<SpeechModelGroup>& engineGroups() const { return groups_; }
    // Downloaded catalogue models, in catalogue order, that are neither selected nor downloading.
    std::vector<AIModel> unusedModels() const;
    const std::optional<PendingRemoval>& pendingRemoval() const { return pendingRemoval_; }
    int customModelRevision() const { return customModelRevision_; }
    SpeechModelRowModel* row(const QString& variant) const;

    bool hasSelection() const { return selectedModel().has_value(); }
    QString currentModelName() const;
    QString currentModelSymbol() const;
    QString memoryStatus() const;
    bool hasLoadError() const { return loadError_.has_value(); }
    QString memoryAction() const;
    bool canUnload() const;
    bool showsBetterPickHint() const;
    QString unusedText() const;
    QString unusedButtonTitle() const;

    QString heroName() const { return recommended_.name; }
    QString heroReason() const;
    bool heroIsEnglishOnly() const { return recommended_.isEnglishOnly(); }
    double heroSpeed() const { return recommended_.speed; }
    QString heroSpeedTier() const { return recommended_.speedTier(); }
    double heroAccuracy() const { return recommended_.accuracy; }
    QString heroAccuracyTier() const { return recommended_.accuracyTier(); }
    QString heroSize() const { return recommended_.size + QStringLiteral(" download"); }
    QString deviceSummary() const;
    QString heroState() const;
    bool heroShowsRemove() const { return isDownloaded(recommended_.variant); }

    QVariantList groups() const;
    bool isRemovalPending() const { return pendingRemoval_.has_value(); }
    QString removalTitle() const;
    QString removalMessage() const;
    CustomWhisperModelSheetModel* customModelSheet() const { return sheet_.get(); }

    // The tab came on screen: the disk is asked again and the downloads rescanned.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void loadNow();
    Q_INVOKABLE void unload();
    Q_INVOKABLE void downloadRecommended();
    Q_INVOKABLE void useRecommended();
    Q_INVOKABLE void requestRecommendedRemoval() { requestRemoval(recommended_.variant); }
    // Asks before deleting that one model, from its row or the recommendation.
    Q_INVOKABLE void requestRemoval(const QString& variant);
    // Asks before deleting every unused model.
    Q_INVOKABLE void requestUnusedRemoval();
    Q_INVOKABLE void confirmRemoval();
    Q_INVOKABLE void cancelRemoval();
    Q_INVOKABLE void showCustomModelSheet();
    Q_INVOKABLE void closeCustomModelSheet();

signals:
    void changed();
    void groupsChanged();
    void customModelSheetChanged();

private:
    static QCoro::Task<> loadModel(QPointer<SpeechModelsTabModel> tab, TranscriptionManager& transcription,
                                   QString variant);
    static QCoro::Task<> unloadModel(QPointer<SpeechModelsTabModel> tab, TranscriptionManager& transcription);
    static QCoro::Task<> rescan(QPointer<SpeechModelsTabModel> tab, SpeechDownloadSource& downloads);

    QString selectedVariant() const;
    AIModel::UseCase useCase() const;
    void forgetDiskChecks();
    void followDownloadProgress();
    void readCatalogue();
    void raiseCustomModelRevision();

    Services services_;
    std::vector<AIModel> catalogue_;
    AIModel recommended_;
    std::vector<SpeechModelGroup> groups_;
    // One per variant listed, kept across rebuilds so that a load a row started goes on showing.
    std::map<QString, std::unique_ptr<SpeechModelRowModel, DeleteLater>> rows_;
    mutable QHash<QString, bool> onDisk_;
    int customModelRevision_ = 0;
    std::optional<PendingRemoval> pendingRemoval_;
    bool isUnloading_ = false;
    std::optional<QString> loadError_;
    std::unique_ptr<CustomWhisperModelSheetModel, DeleteLater> sheet_;
};
