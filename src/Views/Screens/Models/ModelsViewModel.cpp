#include "Views/Screens/Models/ModelsViewModel.h"

#include "Views/AppNavigator.h"

ModelsViewModel::ModelsViewModel(SpeechModelsTabModel::Services speech, AppNavigator& navigator, QObject* parent)
    : QObject(parent)
    , speech_(std::move(speech))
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
}

ModelsViewModel::~ModelsViewModel() = default;

void ModelsViewModel::selectTab(const QString& tab)
{
    navigator_.setModelsTabRaw(tab);
}

void ModelsViewModel::show(ModelsTab tab)
{
    shown_ = tab;
    speechTab_.reset(tab == ModelsTab::speech ? new SpeechModelsTabModel(speech_) : nullptr);
}
