#include "Models/StyleTrait.h"

#include <cstddef>

namespace {

struct TraitTexts {
    const char* raw;
    const char* displayName;
    const char* shownLesson;
    const char* notShownLesson;
};

// In the order of the enumeration, so a trait's texts are found by its position.
constexpr std::array<TraitTexts, allStyleTraits.size()> texts {{
    {"finalPeriod", "Full stop at the end", "You added a full stop at the end.",
     "You removed the full stop at the end."},
    {"initialCapital", "Capital first letter", "You capitalized the first letter.",
     "You started with a lowercase letter."},
    {"paragraphBreaks", "Paragraphs in longer text", "You split the text into paragraphs.",
     "You joined the text into one paragraph."},
    {"bulletLists", "Bullet lists", "You turned a list into bullet points.",
     "You turned bullet points into sentences."},
}};

const TraitTexts& textsOf(StyleTrait trait)
{
    return texts[static_cast<std::size_t>(trait)];
}

}

QString toRaw(StyleTrait trait)
{
    return QString::fromLatin1(textsOf(trait).raw);
}

template <>
std::optional<StyleTrait> fromRaw<StyleTrait>(const QString& raw)
{
    return firstWithRaw<StyleTrait>(raw, allStyleTraits);
}

QString displayName(StyleTrait trait)
{
    return QString::fromUtf8(textsOf(trait).displayName);
}

QString lesson(StyleTrait trait, bool present)
{
    const TraitTexts& traitTexts = textsOf(trait);
    return QString::fromUtf8(present ? traitTexts.shownLesson : traitTexts.notShownLesson);
}

void to_json(Json::json& j, StyleTrait trait)
{
    rawToJson(j, trait);
}

void from_json(const Json::json& j, StyleTrait& trait)
{
    rawFromJson(j, trait);
}
