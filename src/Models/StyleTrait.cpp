#include "Models/StyleTrait.h"

#include <cstddef>

namespace {

struct TraitTexts {
    const char* raw;
    const char* displayName;
};

// In the order of the enumeration, so a trait's texts are found by its position.
constexpr std::array<TraitTexts, allStyleTraits.size()> texts {{
    {"finalPeriod", "Full stop at the end"},
    {"initialCapital", "Capital first letter"},
    {"paragraphBreaks", "Paragraphs in longer text"},
    {"bulletLists", "Bullet lists"},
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

void to_json(Json::json& j, StyleTrait trait)
{
    rawToJson(j, trait);
}

void from_json(const Json::json& j, StyleTrait& trait)
{
    rawFromJson(j, trait);
}
