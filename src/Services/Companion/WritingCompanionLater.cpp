#include "Services/Companion/WritingCompanionService.h"

// The screen-draft choice comes with its own part of the companion; until then the steps that
// reach it do nothing.

void WritingCompanionService::showScreenChoice() { }

void WritingCompanionService::confirmScreenChoice(const std::optional<ScreenDraftChoice>&, const QUuid&) { }
