#include "Views/Screens/Models/ModelsViewModel.h"

#include "Models/CustomWhisperModelCatalog.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Models/ModelsTabSummaries.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QVariantMap>

ModelsViewModel::ModelsViewModel(SpeechModelsTabModel::Services speech, RewritingSettingsModel& settings,
                                 AppNavigator& navigator, QObject* parent)
    : QObject(parent)
    , speech_(std::move(speech))
    , settings_(settings)
    , navigator_(navigator)
    , shown_(navigator.modelsTab())
{
    show(shown_);
    // The navigator announces a repeated choice too; only a change of tab makes a new one.
    connect(&navigator_, &AppNavigator::modelsTabChanged, this, [this] {
        if (navigator_.modelsTab() != shown_) {
            show(navigator_.modelsTab());
            emit tabChanged();
        }
    });
    for (const auto published :
         {&RewritingSettingsModel::configurationPublished, &RewritingSettingsModel::learningPublished,
          &RewritingSettingsModel::companionPublished}) {
        connect(&settings_, published, this, &ModelsViewModel::tabCardsChanged);
    }
    // The speech card names the selected model, which the speech tab and others write, among the
    // built-in models and the user's own.
    connect(&speech_.defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(SelectedModelWarmupService::selectedModelKey)
            || key == CustomWhisperModelCatalog::storageKey) {
            emit tabCardsChanged();
        }
    });
}

ModelsViewModel::~ModelsViewModel() = default;

QVariantList ModelsViewModel::tabCards() const
{
    QVariantList cards;
    for (const ModelsTab tab : allModelsTabs) {
        cards.append(QVariantMap {{QStringLiteral("id"), toRaw(tab)},
                                  {QStringLiteral("title"), title(tab)},
                                  {QStringLiteral("icon"), icon(tab)},
                                  {QStringLiteral("summary"), summary(tab)}});
    }
    return cards;
}

QString ModelsViewModel::summary(ModelsTab tab) const
{
    switch (tab) {
    case ModelsTab::speech:
        return speechTabSummary(
            speech_.defaults.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey))
                .value_or(QString()),
            AIModel::catalogModels(speech_.defaults));
    case ModelsTab::rewriting: return rewritingTabSummary(settings_.configuration());
    case ModelsTab::learning: return learningTabSummary(settings_.configuration(), settings_.learning());
    case ModelsTab::writing: return writingTabSummary(settings_.configuration(), settings_.companion());
    }
    return QString();
}

void ModelsViewModel::setShown(bool isShown)
{
    if (isShown_ == isShown) {
        return;
    }
    isShown_ = isShown;
    if (isShown_) {
        settings_.refreshConnectionIfNeeded();
    }
    emit isShownChanged();
}

void ModelsViewModel::selectTab(const QString& tab)
{
    navigator_.setModelsTabRaw(tab);
}

void ModelsViewModel::show(ModelsTab tab)
{
    shown_ = tab;
    speechTab_.reset(tab == ModelsTab::speech ? new SpeechModelsTabModel(speech_) : nullptr);
    const bool rewriting = tab == ModelsTab::rewriting;
    rewritingConnection_.reset(rewriting ? new RewritingConnectionSection(settings_) : nullptr);
    rewritingModel_.reset(rewriting ? new RewritingModelSection(settings_, navigator_) : nullptr);
    modelChoiceTab_.reset();
    if (tab == ModelsTab::learning || tab == ModelsTab::writing) {
        const auto purpose =
            tab == ModelsTab::learning ? ModelChoiceTabModel::Purpose::learning : ModelChoiceTabModel::Purpose::writing;
        modelChoiceTab_.reset(new ModelChoiceTabModel(purpose, settings_, navigator_));
    }
}
