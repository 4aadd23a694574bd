#pragma once

#include "Services/Knowledge/KnowledgeProbationCheck.h"

#include <QString>
#include <optional>

// Reading the judge's replies of a trial and turning the two into a verdict. Pure functions; any
// thread.
namespace KnowledgeProbationCheck {

// "a", "b" or "same": the judge's "closer" in lower case, from the JSON object in the reply
// whatever stands around it. Nothing for any other value, a missing one or no readable object.
std::optional<QString> parseJudgment(const QString& reply);

// The first judgment shows the draft with the earlier notes as "A", the second shows it as "B".
// The current notes win when their draft was closer both times, the earlier ones likewise, and
// anything else is even.
Verdict verdict(const QString& first, const QString& second);

}
