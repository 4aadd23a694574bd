#pragma once

#include <QString>

// Knowledge learning: turning finished messages into notes through a language model.
namespace KnowledgeLearning {

// Whether a text may be kept in the notes or handed to a model: false when it holds, in any
// letter case, an e-mail address, a web address ("http://", "https://" or "www.") or a run of six
// or more digits in which neighbouring digits may stand apart by one white-space character, dot,
// hyphen or slash (phone, account and card numbers). Any thread.
bool isSafe(const QString& text);

}
