#pragma once

#include <QString>

namespace KnowledgeConsolidation {

// The system message of every review request: what the request holds, the five decisions and when
// each fits, and the form of the reply.
const QString& systemPrompt();

}
