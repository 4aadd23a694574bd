#pragma once

#include "Services/Knowledge/KnowledgeConsolidationDecision.h"
#include "Services/Knowledge/KnowledgeConsolidationItem.h"
#include "Services/Knowledge/KnowledgeConsolidationRequest.h"

#include <QString>
#include <optional>
#include <vector>

namespace KnowledgeConsolidation {

// The decisions in the model's reply to the request `prepared`, in order, with every short id
// mapped back through it and every text cleaned, limited and screened. A decision that cannot be
// used is dropped alone; nothing when the reply holds no readable reply object.
std::optional<std::vector<Decision>> parse(const QString& reply, const Prepared& prepared);

// Whether a note of the pattern may be decided so: merged or dismissed always; revised only when
// the writer seems to have changed or it is unclear; split or narrowed only when one place
// disagrees or it is unclear.
bool allows(const Decision& decision, Pattern pattern);

// The decisions that fit the plan, in order: each about an item's note whose pattern allows it,
// split and narrowed only for a place the note's own disagreements came from, and merged only
// within one item's group and among notes of one kind and scope. A note named by two of them
// voids both.
std::vector<Decision> validated(const std::vector<Decision>& decisions, const std::vector<Item>& items);

}
