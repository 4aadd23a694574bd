#pragma once

#include "Services/Knowledge/KnowledgeLearningInput.h"
#include "Services/Knowledge/SuggestionOutcome.h"

#include <QHash>
#include <QString>
#include <QUuid>
#include <vector>

namespace KnowledgeLearning {

// The name the model reads for what became of a suggestion ("turned down").
QString name(SuggestionOutcome::Ending ending);

// The outcome as the request shows it, its texts cut, naming only the notes that have a short id
// in `noteIDs` (the notes sent in the same request).
Input::Suggestion suggestion(const SuggestionOutcome& outcome, const QHash<QUuid, QString>& noteIDs);

// Each run of words the writer changed in a taken suggestion before sending it, at most twelve;
// none when only the spacing differs.
std::vector<Input::Change> changes(const QString& taken, const QString& sent);

}
