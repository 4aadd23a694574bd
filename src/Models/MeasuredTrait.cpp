#include "Models/MeasuredTrait.h"

#include <cstddef>

namespace {

struct TraitFacts {
    const char* raw;
    bool isBinary;
    bool isFormat;
    bool isPhrase;
    bool spansLanguages;
};

// In the order of the enumeration, so a trait's facts are found by its position.
constexpr std::array<TraitFacts, allMeasuredTraits.size()> traitFacts {{
    {"language", false, false, false, true},
    {"greeting", false, false, true, false},
    {"signOff", false, false, true, false},
    {"length", false, false, false, false},
    {"paragraphBreaks", true, true, false, false},
    {"bulletLists", true, true, false, false},
    {"finalPeriod", true, true, false, false},
    {"initialCapital", true, true, false, false},
    {"exclamation", true, true, false, false},
    {"emoji", true, true, false, false},
}};

const TraitFacts& factsOf(MeasuredTrait trait)
{
    return traitFacts[static_cast<std::size_t>(trait)];
}

}

QString toRaw(MeasuredTrait trait)
{
    return QString::fromLatin1(factsOf(trait).raw);
}

template <>
std::optional<MeasuredTrait> fromRaw<MeasuredTrait>(const QString& raw)
{
    return firstWithRaw<MeasuredTrait>(raw, allMeasuredTraits);
}

MeasuredTrait measuredTrait(StyleTrait trait)
{
    switch (trait) {
    case StyleTrait::finalPeriod: return MeasuredTrait::finalPeriod;
    case StyleTrait::initialCapital: return MeasuredTrait::initialCapital;
    case StyleTrait::paragraphBreaks: return MeasuredTrait::paragraphBreaks;
    case StyleTrait::bulletLists: return MeasuredTrait::bulletLists;
    }
    return MeasuredTrait::finalPeriod;
}

QString key(MeasuredTrait trait, const QString& language)
{
    if (spansLanguages(trait)) {
        return toRaw(trait);
    }
    return language + QLatin1Char('.') + toRaw(trait);
}

bool spansLanguages(MeasuredTrait trait)
{
    return factsOf(trait).spansLanguages;
}

bool isBinary(MeasuredTrait trait)
{
    return factsOf(trait).isBinary;
}

bool isFormat(MeasuredTrait trait)
{
    return factsOf(trait).isFormat;
}

bool isPhrase(MeasuredTrait trait)
{
    return factsOf(trait).isPhrase;
}
