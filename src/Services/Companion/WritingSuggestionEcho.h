#pragma once

#include <QString>
#include <optional>

// What a model's draft repeats of the text around the caret. Texts are compared in a normalized
// form (invisibles dropped, white space runs as one space, lower case), so an echo that differs
// only in spacing or case is still found; cuts are made in the reply as it came.
namespace WritingSuggestionEcho {

// The reply without the opening it repeats of the end of `before`. Nothing when the reply only
// restates the text's beginning, or extends a word the user has already finished with a space.
std::optional<QString> removing(const QString& reply, const QString& before);

// The reply without the ending it repeats of the start of `after`, and without a closing mark
// that `after` already begins with.
QString removingSuffix(const QString& reply, const QString& after);

}
