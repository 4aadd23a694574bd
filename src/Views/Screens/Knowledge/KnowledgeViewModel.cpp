#include "Views/Screens/Knowledge/KnowledgeViewModel.h"

#include "Views/AppNavigator.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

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

void KnowledgeViewModel::setShown(bool isShown)
{
    if (isShown_ == isShown) {
        return;
    }
    isShown_ = isShown;
    if (isShown) {
        services_.settings.refreshConnectionIfNeeded();
    }
    emit isShownChanged();
}

void KnowledgeViewModel::selectTab(const QString& tab)
{
    services_.navigator.setKnowledgeTabRaw(tab);
}

void KnowledgeViewModel::exportKnowledge()
{
    services_.exportKnowledge();
}

void KnowledgeViewModel::show(KnowledgeTab tab)
{
    shown_ = tab;
    overviewTab_.reset(tab == KnowledgeTab::overview ? new KnowledgeOverviewTabModel({
                           .learning = services_.learning,
                           .knowledge = services_.knowledge,
                           .learner = services_.learner,
                           .settings = services_.settings,
                           .navigator = services_.navigator,
                           .backup = services_.backup,
                           .clock = services_.clock,
                       })
                                                     : nullptr);
    notesTab_.reset(tab == KnowledgeTab::notes ? new KnowledgeNotesTabModel({
                        .knowledge = services_.knowledge,
                        .learner = services_.learner,
                        .history = services_.history,
                        .settings = services_.settings,
                        .navigator = services_.navigator,
                        .clock = services_.clock,
                    })
                                               : nullptr);
    wordsTab_.reset(tab == KnowledgeTab::words ? new KnowledgeWordsTabModel({
                        .learning = services_.learning,
                        .settings = services_.settings,
                        .dictionary = services_.dictionary,
                        .navigator = services_.navigator,
                        .clock = services_.clock,
                    })
                                               : nullptr);
    styleTab_.reset(tab == KnowledgeTab::style ? new KnowledgeStyleTabModel({
                        .learning = services_.learning,
                        .styleLearning = services_.styleLearning,
                        .settings = services_.settings,
                        .promptHistory = services_.promptHistory,
                        .navigator = services_.navigator,
                        .clock = services_.clock,
                    })
                                               : nullptr);
}
