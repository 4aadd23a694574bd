#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

// The one-line summaries of the knowledge store's runs, made of counted parts.
namespace KnowledgeCountedSentence {

// One part: its wording for a count of 1, and what follows the digits for a larger count.
struct Part {
    qint64 count;
    const char* one;
    const char* many;
};

// The parts with a count, joined by ", ", begun with a capital and ended with a full stop:
// "2 new notes, 1 note updated.". Nothing when every count is 0.
std::optional<QString> sentence(std::initializer_list<Part> parts);

}
