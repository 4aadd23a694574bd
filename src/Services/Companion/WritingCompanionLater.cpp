#include "Services/Companion/WritingCompanionService.h"

// Asked drafts and the screen-draft choice come with their own parts of the companion; until then
// the steps that reach them do nothing.

void WritingCompanionService::draftNow(bool) { }

void WritingCompanionService::draft(const WritingLook&, bool) { }

void WritingCompanionService::explainMissing(const NoDraftReason&, const QUuid&, const WritingLook&) { }

void WritingCompanionService::showScreenChoice() { }

void WritingCompanionService::confirmScreenChoice(const std::optional<ScreenDraftChoice>&, const QUuid&) { }
