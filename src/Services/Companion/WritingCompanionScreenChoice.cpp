#include "Services/Companion/SuggestionDisplay.h"
#include "Services/Companion/WritingCompanionService.h"

void WritingCompanionService::showScreenChoice()
{
    if (!screenChoice_ || !screenChoice_->look.caret) {
        return;
    }
    auto* display = panel();
    if (!display) {
        return;
    }
    const ScreenChoice& current = *screenChoice_;
    // The panel may answer after the companion is gone, or after this choice gave way to another.
    auto choose = [self = QPointer(this), id = current.id](const std::optional<ScreenDraftChoice>& choice) {
        if (self) {
            self->confirmScreenChoice(choice, id);
        }
    };
    if (!display->showScreenChoice(current.choice, *current.look.caret, current.look.appName, std::move(choose))) {
        screenChoice_.reset();
        display->hide();
        setProblem(QString::fromLatin1(screenChoiceProblem));
    }
}

void WritingCompanionService::confirmScreenChoice(const std::optional<ScreenDraftChoice>& choice, const QUuid& id)
{
    if (!screenChoice_ || screenChoice_->id != id) {
        return;
    }
    const ScreenChoice current = *screenChoice_;
    // The place was chosen on one picture of the screen; any change since makes it meaningless.
    if (!mayUse(current.look) || !policy_.suggests || isDictating_ || !latestLook_
        || !sameScreenSnapshot(*latestLook_, current.look)) {
        close(false);
        return;
    }
    std::optional<ScreenDraftInsertion> insertion;
    if (choice) {
        if (choice->layout != current.choice.layout) {
            return;
        }
        insertion = choice->insertion();
        if (!insertion) {
            return;
        }
    }
    WritingLook prepared = current.look;
    prepared.screenInsertion = insertion;
    prepared.screenPrepared = true;
    screenSession_ = prepared;
    latestLook_ = prepared;
    screenChoice_.reset();
    if (auto* display = panel()) {
        display->hide();
    }
    if (!mayUse(prepared)) {
        return;
    }
    if (prepared.textScope == WritingTextScope::screenContext && showHeld(prepared)) {
        return;
    }
    draft(prepared, current.explains);
}
