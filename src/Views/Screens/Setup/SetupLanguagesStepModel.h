#pragma once

#include "Models/AIModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class DefaultsStore;
class SetupGuideModel;
class SpeechDownloadSource;

// The setup guide's languages step while it is shown: the language chips and the menu of every
// language, the sentence about the language dictation starts in, and the card of the speech
// model recommended for the chosen languages with its one action. The languages belong to the
// guide, the download state to the download source. Main thread only.
class SetupLanguagesStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide for its languages page.")
    // Each {code, name, isOn}: the common languages, then the other chosen ones.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY languagesChanged)
    // Each {code, name, isOn}: every language the speech models know, by name.
    Q_PROPERTY(QVariantList moreLanguages READ moreLanguages NOTIFY languagesChanged)
    Q_PROPERTY(QString startNote READ startNote NOTIFY languagesChanged)
    Q_PROPERTY(QString modelTitle READ modelTitle NOTIFY modelChanged)
    Q_PROPERTY(QString modelExplanation READ modelExplanation NOTIFY modelChanged)
    // "inUse", "use", "download", or "" while the model downloads.
    Q_PROPERTY(QString modelAction READ modelAction NOTIFY modelChanged)
    Q_PROPERTY(QString downloadTitle READ downloadTitle NOTIFY modelChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY modelChanged)
    Q_PROPERTY(double progress READ progress NOTIFY modelChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY modelChanged)

public:
    enum class ModelAction { inUse, use, download, none };

    // What the model card shows for a model and the state of its download.
    struct ModelCard {
        QString title;
        QString explanation;
        ModelAction action = ModelAction::none;
        QString downloadTitle;
        bool isDownloading = false;
        double progress = 0;
        QString progressText; // empty unless downloading

        bool operator==(const ModelCard&) const = default;
    };

    // The twelve languages always shown as chips, in order.
    static const QStringList& commonLanguages();
    static QString startNote(bool suggestsLanguages, const QStringList& selected, const QString& startingLanguage);
    static ModelCard modelCard(const AIModel& model, double progress, bool isDownloading, bool isInstalled,
                               const QString& selectedModel);

    // `refresh` rescans the models on disk; it is started now, and its end is ignored once the
    // page is gone.
    SetupLanguagesStepModel(SetupGuideModel& guide, SpeechDownloadSource& downloads,
                            std::function<QCoro::Task<>()> refresh, QObject* parent = nullptr);

    QVariantList chips() const;
    QVariantList moreLanguages() const;
    QString startNote() const;
    const ModelCard& card() const { return card_; }
    QString modelTitle() const { return card_.title; }
    QString modelExplanation() const { return card_.explanation; }
    QString modelAction() const;
    QString downloadTitle() const { return card_.downloadTitle; }
    bool isDownloading() const { return card_.isDownloading; }
    double progress() const { return card_.progress; }
    QString progressText() const { return card_.progressText; }

    Q_INVOKABLE void toggle(const QString& code);
    Q_INVOKABLE void useModel();
    // Downloads the recommended model, which becomes the selected one once it is complete.
    Q_INVOKABLE void download();

signals:
    void languagesChanged();
    void modelChanged();

private:
    static QCoro::Task<> refreshThenRead(QPointer<SetupLanguagesStepModel> step,
                                         std::function<QCoro::Task<>()> refresh);
    const AIModel& recommended() const;
    void readInstalled();
    void update();

    SetupGuideModel& guide_;
    SpeechDownloadSource& downloads_;
    bool isInstalled_ = false;
    ModelCard card_;
};
