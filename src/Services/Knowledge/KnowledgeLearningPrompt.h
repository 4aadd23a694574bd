#pragma once

#include <QString>

namespace KnowledgeLearning {

// The system message of every learning request: what the request holds and how to answer it.
// Budgets that must leave room for it use its UTF-8 length, not a remembered figure.
const QString& systemPrompt();

}
