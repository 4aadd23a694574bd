#include "Models/DictationFollowing.h"

#include <cstddef>

namespace {

struct FollowingTexts {
    const char* raw;
    const char* kept;
    const char* nothingLearned;
};

// In the order of the enumeration.
constexpr std::array<FollowingTexts, allDictationFollowings.size()> texts {{
    {"sent", "Tarvik followed your edits until you sent it.",
     "Nothing was learned: the field was cleared before Tarvik saw an edit."},
    {"removed", "Tarvik followed your edits until the text was deleted.",
     "Nothing was learned: the dictation was deleted or undone."},
    {"changed", "Tarvik followed your edits until it changed too much to recognise.",
     "Nothing was learned: it changed too much to recognise before an edit settled."},
    {"timeLimit", "Tarvik followed your edits for ten minutes.",
     "Nothing was learned in the ten minutes Tarvik followed it."},
    {"fieldClosed", "Tarvik followed your edits until the field closed.",
     "Nothing was learned: the field closed before an edit settled."},
    {"anotherPaste", "Tarvik followed your edits until more text was pasted into the field.",
     "Nothing was learned: more text was pasted into the field before an edit settled."},
    {"tooManyFields", "Tarvik followed your edits until it was following too many other fields.",
     "Nothing was learned: Tarvik was following too many other fields."},
    {"notFound", "Tarvik followed your edits.",
     "Nothing was learned: Tarvik could not find the pasted text in the field."},
}};

const FollowingTexts& textsOf(DictationFollowing following)
{
    return texts[static_cast<std::size_t>(following)];
}

}

QString toRaw(DictationFollowing following)
{
    return QString::fromLatin1(textsOf(following).raw);
}

template <>
std::optional<DictationFollowing> fromRaw<DictationFollowing>(const QString& raw)
{
    return firstWithRaw<DictationFollowing>(raw, allDictationFollowings);
}

QString summary(DictationFollowing following, bool kept)
{
    const FollowingTexts& sentences = textsOf(following);
    return QString::fromUtf8(kept ? sentences.kept : sentences.nothingLearned);
}

void to_json(Json::json& j, DictationFollowing following)
{
    rawToJson(j, following);
}

void from_json(const Json::json& j, DictationFollowing& following)
{
    rawFromJson(j, following);
}
