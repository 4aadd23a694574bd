#include "Services/Companion/WritingCompanionService.h"

// Taking suggestions and recording what became of them, asked drafts and the screen-draft choice
// come with their own parts of the companion; until then the steps that reach them do nothing.

void WritingCompanionService::draftNow(bool) { }

bool WritingCompanionService::accept(const Shown&, std::function<std::optional<QString>(const QString&)>)
{
    return false;
}

void WritingCompanionService::record(const Shown&, bool) { }

void WritingCompanionService::leftUnused(const std::vector<Held>&) { }

void WritingCompanionService::draft(const WritingLook&, bool) { }

void WritingCompanionService::explainMissing(const NoDraftReason&, const QUuid&, const WritingLook&) { }

void WritingCompanionService::showScreenChoice() { }

void WritingCompanionService::confirmScreenChoice(const std::optional<ScreenDraftChoice>&, const QUuid&) { }
