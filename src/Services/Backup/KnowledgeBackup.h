#pragma once

#include "Models/DictionaryEntry.h"
#include "Models/LearningState.h"
#include "Services/Knowledge/KnowledgeBase.h"

#include <QString>
#include <optional>
#include <vector>

// The knowledge backup's rules that need no service: which repository addresses it accepts and
// what it tells the user about an address and a backup.
namespace KnowledgeBackup {

// What one backup holds.
struct Contents {
    KnowledgeBase notes;
    LearningState learning;
    std::vector<DictionaryEntry> dictionary;
};

// The short SSH form shown as the example of an address, in the refusal and as the placeholder.
inline constexpr const char* exampleAddress = "git@git.example.com:you/tarvik-knowledge.git";

// Nothing when the address is acceptable, otherwise the sentence to show. Accepted are
// "https://" and "ssh://" URLs with a host and a path, without a password (and for https
// without a user name), and the short form user@host:path. Refused besides the obvious are the
// forms by which Git would run a program or pass an option to ssh: a transport-helper address
// such as "ext::command" and a host beginning with "-".
std::optional<QString> problem(const QString& address);

// The host part of an address, for display; an address with no recognisable host unchanged.
QString host(const QString& address);

// The counts of what a backup holds: "1 note, 0 style guides, 2 corrections, 1 dictionary rule".
QString summary(const Contents& contents);

}
