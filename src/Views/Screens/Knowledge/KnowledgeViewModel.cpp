#include "Views/Screens/Knowledge/KnowledgeViewModel.h"

#include "Views/AppNavigator.h"

KnowledgeViewModel::KnowledgeViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
    , shown_(services_.navigator.knowledgeTab())
{
    show(shown_);
    // The navigator announces a repeated choice too; only a change of tab makes a new one.
    connect(&services_.navigator, &AppNavigator::knowledgeTabChanged, this, [this] {
        if (services_.navigator.knowledgeTab() != shown_) {
            show(services_.navigator.knowledgeTab());
            emit tabChanged();
        }
    });
}

KnowledgeViewModel::~KnowledgeViewModel() = default;

void KnowledgeViewModel::selectTab(const QString& tab)
{
    services_.navigator.setKnowledgeTabRaw(tab);
}

void KnowledgeViewModel::show(KnowledgeTab tab)
{
    shown_ = tab;
    wordsTab_.reset(tab == KnowledgeTab::words ? new KnowledgeWordsTabModel(services_) : nullptr);
}
