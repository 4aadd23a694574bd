#pragma once

#include "Models/DictionaryEntry.h"

#include <QString>
#include <QStringList>

// The sentences and labels of the Dictionary page, its rule cards and its delete confirmation.
namespace DictionaryPageText {

// "1 rule", "2 rules"; empty for no rules, when the header shows only its title.
QString ruleCount(qsizetype count);
// Points to the learned words on the Knowledge page, counting the ones not retired.
QString learnedSummary(qsizetype learnedCount);
// "“my email” will no longer be replaced.", the trigger trimmed.
QString deletionMessage(const DictionaryEntry& entry);
// The replacement, or "(deleted)" for a rule that removes its trigger.
QString replacementDisplay(const DictionaryEntry& entry);
// The labels of the rule's properties: "partial" when it also replaces inside longer words.
QStringList chips(const DictionaryEntry& entry);

}
