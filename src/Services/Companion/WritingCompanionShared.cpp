#include "Constants/ShortcutNames.h"
#include "Platform/X11/X11ShortcutRegistrar.h"
#include "Services/Companion/CompanionKnowledge.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/Companion/WrittenText.h"
#include "Services/Fields/ScreenDraftReader.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Knowledge/StylePerson.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/AppEnvironment.h"

namespace {

SuggestionDisplay* sharedDisplay = nullptr;
WritingNoticeDisplay* sharedNotices = nullptr;

class LearningKnowledge : public CompanionKnowledge {
public:
    void settingsChanged() override { KnowledgeLearningService::shared().settingsChanged(); }
    void forgetEverything() override { KnowledgeLearningService::shared().forgetEverything(); }
    void finished(const WrittenMessage& message) override
    {
        KnowledgeLearningService::shared().receive(message, std::nullopt, std::nullopt, true);
    }
};

// The newest style guide for the kind of field, and the measured habits toward the person written
// to, in the language of the text before the caret when it says enough, else of the conversation.
WritingCompanionService::Style learnedStyle(const WritingLook& look, const KnowledgeIndex& index, const QDateTime& now)
{
    const LearningStore& learning = LearningStore::shared();
    WritingCompanionService::Style style;
    const StyleGuide* newest = nullptr;
    for (const auto& guide : learning.state().guides) {
        if (guide.scope.surface == look.surface && (!newest || guide.updatedAt > newest->updatedAt)) {
            newest = &guide;
        }
    }
    if (newest) {
        style.lines = newest->notes;
    }
    const auto person = StylePerson::main(look.recipients, WritingSuggestions::writerName(), index);
    const QString& text = WrittenText::wordCount(look.before) >= 4 ? look.before : look.nearby;
    style.measured = learning.measuredStyle(look.surface, person, text, std::nullopt, {}, now).line;
    return style;
}

}

void WritingCompanionService::setSharedPanels(SuggestionDisplay* display, WritingNoticeDisplay* notices)
{
    sharedDisplay = display;
    sharedNotices = notices;
}

WritingCompanionService& WritingCompanionService::shared()
{
    static LearningKnowledge knowledge;
    static auto* service = [] {
        Collaborators collaborators;
        collaborators.knowledge = &knowledge;
        collaborators.display = sharedDisplay;
        collaborators.notices = sharedNotices;
        collaborators.shortcuts =
            new X11ShortcutRegistrar(AppEnvironment::defaults(),
                                     {{QString::fromLatin1(ShortcutNames::writingDraft),
                                       QString::fromLatin1(ShortcutNames::writingDraftDefaultSequence)}});
        collaborators.makeObserver = [](WritingObserver::Callbacks callbacks) {
            return CompanionFieldObserver::standard(std::move(callbacks));
        };
        collaborators.style = &learnedStyle;
        collaborators.screenAuthorizes = [](const std::optional<QUuid>& consent) {
            return ScreenDraftReader::shared().isAuthorized(consent);
        };
        return new WritingCompanionService(std::move(collaborators));
    }();
    return *service;
}
