#pragma once

#include "Models/DictationRecord.h"
#include "Models/LearningObservation.h"
#include "Models/StyleTrait.h"

#include <QString>
#include <map>

// What a followed dictation teaches, read from texts. Pure functions, safe on any thread.
namespace LearningAnalyzer {

// The style habits the text shows, for the habits it allows a judgement on: a one-word text says
// nothing about a final full stop, one under 40 words nothing about paragraphs, a text of at most
// two lines with at most one list line nothing about bullets. The one definition of the habits,
// shared by learning from corrections and measuring finished messages.
std::map<StyleTrait, bool> traitValues(const QString& text);

// What the user's final text teaches about the dictation: corrections of misheard words, rewrite
// edits the user kept, the fate of applied and trial corrections and of recognition hints, style
// habits, and whether the rewrite as a whole was kept. Gives up comparing word by word (an
// observation marked as a rewrite) when either text is empty or too long, or most words changed.
LearningObservation analyze(const DictationRecord& record, const QString& finalText);

}
