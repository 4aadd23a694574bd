#include "Views/Screens/Setup/SetupLanguagesStepModel.h"

#include "Models/LanguageCycleSettings.h"
#include "Models/WhisperLanguages.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DescribedError.h"
#include "Views/Components/SpeechDownloadSource.h"
#include "Views/Screens/Setup/SetupGuideModel.h"

#include <cmath>

namespace {

QVariantMap languageEntry(const QString& code, const QString& name, const QStringList& selected)
{
    return {{QStringLiteral("code"), code},
            {QStringLiteral("name"), name},
            {QStringLiteral("isOn"), selected.contains(code)}};
}

}

const QStringList& SetupLanguagesStepModel::commonLanguages()
{
    static const QStringList codes {"en", "no", "sv", "da", "de", "fr", "es", "nl", "fi", "it", "pl", "pt"};
    return codes;
}

QString SetupLanguagesStepModel::startNote(bool suggestsLanguages, const QStringList& selected,
                                           const QString& startingLanguage)
{
    const QString automatic = QString::fromLatin1(LanguageCycleSettings::automaticLanguage);
    if (suggestsLanguages) {
        QString first = QStringLiteral("en");
        for (const QString& code : selected) {
            if (code != automatic) {
                first = code;
                break;
            }
        }
        return QStringLiteral("Suggested from the languages this computer uses. Dictation starts in %1.")
            .arg(LanguageCycleSettings::displayName(first));
    }
    if (startingLanguage == automatic) {
        return QStringLiteral("Until you choose, Tarvik detects the language you speak.");
    }
    return QStringLiteral("Dictation starts in %1.").arg(LanguageCycleSettings::displayName(startingLanguage));
}

SetupLanguagesStepModel::ModelCard SetupLanguagesStepModel::modelCard(const AIModel& model, double progress,
                                                                      bool isDownloading, bool isInstalled,
                                                                      const QString& selectedModel)
{
    ModelCard card;
    card.title = QStringLiteral("Speech model: %1").arg(model.name);
    card.explanation =
        (model.isNorwegianSpecialized ? QStringLiteral("Tuned for Norwegian by the National Library of Norway, and it "
                                                       "understands English too.")
                                      : QStringLiteral("Suits the languages you chose on this computer."))
        + QStringLiteral(" It runs on this computer, so your audio never leaves it. Other models are under Models, "
                         "Speech to text.");
    const bool installed = isInstalled || progress >= 1;
    if (installed) {
        card.action = selectedModel == model.variant ? ModelAction::inUse : ModelAction::use;
    } else if (!isDownloading) {
        card.action = ModelAction::download;
        card.downloadTitle = QStringLiteral("Download %1").arg(model.size);
    }
    card.isDownloading = !installed && isDownloading;
    if (card.isDownloading) {
        card.progress = progress;
        card.progressText = QStringLiteral("Downloading, %1 percent. You can continue while it finishes.")
                                .arg(static_cast<long long>(std::trunc(progress * 100)));
    }
    return card;
}

SetupLanguagesStepModel::SetupLanguagesStepModel(SetupGuideModel& guide, SpeechDownloadSource& downloads,
                                                 std::function<QCoro::Task<>()> refresh, QObject* parent)
    : QObject(parent)
    , guide_(guide)
    , downloads_(downloads)
{
    for (const auto change : {&SetupGuideModel::languagesChanged, &SetupGuideModel::suggestsLanguagesChanged,
                              &SetupGuideModel::settingsChanged}) {
        connect(&guide_, change, this, &SetupLanguagesStepModel::languagesChanged);
    }
    // Another recommendation, another model on disk or a model put in use.
    connect(&guide_, &SetupGuideModel::languagesChanged, this, &SetupLanguagesStepModel::readInstalled);
    connect(&guide_, &SetupGuideModel::selectedModelChanged, this, &SetupLanguagesStepModel::update);
    connect(&downloads_, &SpeechDownloadSource::stateChanged, this, &SetupLanguagesStepModel::readInstalled);
    connect(&downloads_, &SpeechDownloadSource::progressChanged, this, &SetupLanguagesStepModel::update);
    readInstalled();
    if (refresh) {
        refreshThenRead(QPointer(this), std::move(refresh));
    }
}

QVariantList SetupLanguagesStepModel::chips() const
{
    const QStringList& selected = guide_.languages();
    QVariantList chips;
    QStringList codes = commonLanguages();
    for (const QString& code : selected) {
        if (!codes.contains(code) && code != QLatin1String(LanguageCycleSettings::automaticLanguage)) {
            codes.append(code);
        }
    }
    for (const QString& code : codes) {
        chips.append(languageEntry(code, LanguageCycleSettings::displayName(code), selected));
    }
    return chips;
}

QVariantList SetupLanguagesStepModel::moreLanguages() const
{
    QVariantList entries;
    for (const WhisperLanguage& language : WhisperLanguages::all()) {
        entries.append(languageEntry(language.code, language.name, guide_.languages()));
    }
    return entries;
}

QString SetupLanguagesStepModel::startNote() const
{
    return startNote(guide_.suggestsLanguages(), guide_.languages(), guide_.startingLanguage());
}

QString SetupLanguagesStepModel::modelAction() const
{
    switch (card_.action) {
    case ModelAction::inUse: return QStringLiteral("inUse");
    case ModelAction::use: return QStringLiteral("use");
    case ModelAction::download: return QStringLiteral("download");
    case ModelAction::none: break;
    }
    return {};
}

void SetupLanguagesStepModel::toggle(const QString& code)
{
    guide_.toggleLanguage(code);
}

void SetupLanguagesStepModel::useModel()
{
    guide_.selectModel(recommended().variant);
}

void SetupLanguagesStepModel::download()
{
    downloads_.retry(recommended().variant);
}

QCoro::Task<> SetupLanguagesStepModel::refreshThenRead(QPointer<SetupLanguagesStepModel> step,
                                                       std::function<QCoro::Task<>()> refresh)
{
    try {
        auto refreshing = refresh();
        co_await std::move(refreshing);
    } catch (...) {
        AppLogger::error(QStringLiteral("Could not rescan the speech models"), describedError(std::current_exception()),
                         AppLogger::transcription());
    }
    // The page left meanwhile.
    if (step) {
        step->readInstalled();
    }
}

const AIModel& SetupLanguagesStepModel::recommended() const
{
    return guide_.recommendedSpeechModel();
}

void SetupLanguagesStepModel::readInstalled()
{
    isInstalled_ = downloads_.isModelDownloaded(recommended().variant);
    update();
}

void SetupLanguagesStepModel::update()
{
    const AIModel& model = recommended();
    ModelCard card = modelCard(model, downloads_.progress(model.variant), downloads_.isDownloading(model.variant),
                               isInstalled_, guide_.selectedModel());
    if (card != card_) {
        card_ = std::move(card);
        emit modelChanged();
    }
}
