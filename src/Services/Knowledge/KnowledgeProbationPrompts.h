#pragma once

#include <QString>

namespace KnowledgeProbationCheck {

// The system message of both drafts: write the message as the writer would, from the request.
const QString& draftPrompt();
// The system message of both judgments: which draft is closer to what was sent.
const QString& judgePrompt();

}
