#pragma once

#include "Services/Companion/WritingCompanionService.h"

#include <optional>
#include <vector>

// Reaches the steps that only later parts of the companion call, and the outcomes they collect.
struct WritingCompanionServicePeer {
    static void ask(WritingCompanionService& service, const WritingLook& look, bool asked,
                    WritingSuggestions::Kind kind = WritingSuggestions::Kind::draft)
    {
        service.ask(kind, look, WritingCompanionService::key(look), asked, false);
    }
    static void setAside(WritingCompanionService& service, const QUuid& field) { service.setAsideRequest(field); }
    static void addOutcome(WritingCompanionService& service, const QUuid& field, const SuggestionOutcome& outcome = {})
    {
        service.outcomes_.push_back({field, outcome});
    }
    static void hold(WritingCompanionService& service, WritingCompanionService::Held reply)
    {
        service.hold(std::move(reply));
    }
    static void setScreenChoice(WritingCompanionService& service, WritingCompanionService::ScreenChoice choice)
    {
        service.screenChoice_ = std::move(choice);
    }
    static void finished(WritingCompanionService& service, const WrittenMessage& message) { service.finished(message); }
    static void leftUnused(WritingCompanionService& service, const std::vector<WritingCompanionService::Held>& replies)
    {
        service.leftUnused(replies);
    }
    // Puts the choice on screen the way an asked draft does.
    static void offer(WritingCompanionService& service, WritingCompanionService::ScreenChoice choice)
    {
        service.screenChoice_ = std::move(choice);
        service.showScreenChoice();
    }
    static void setProblem(WritingCompanionService& service, const std::optional<QString>& problem)
    {
        service.setProblem(problem);
    }
    static bool hasScreenChoice(const WritingCompanionService& service) { return service.screenChoice_.has_value(); }
    static const std::optional<WritingCompanionService::ScreenChoice>&
    screenChoice(const WritingCompanionService& service)
    {
        return service.screenChoice_;
    }
};
