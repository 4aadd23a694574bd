#include "Models/HistoryVersion.h"

#include <cstddef>

namespace {

struct KindTexts {
    const char* raw;
    const char* title;
    const char* explanation;
};

// In the order of the enumeration.
constexpr std::array<KindTexts, allHistoryVersionKinds.size()> texts {{
    {"heard", "Heard", "What the speech model heard."},
    {"corrected", "Corrected", "After learned corrections, your dictionary rules, and punctuation."},
    {"rewritten", "Rewritten", "What the rewriting model returned, pasted unless a learned habit changed it."},
    {"pasted", "Pasted", "What Tarvik pasted, including learned habits such as the full stop at the end."},
    {"finished", "Final",
     "What was in the field when Tarvik stopped following this paste. Learning compares it with what was pasted."},
}};

const KindTexts& textsOf(HistoryVersion::Kind kind)
{
    return texts[static_cast<std::size_t>(kind)];
}

}

QString toRaw(HistoryVersion::Kind kind)
{
    return QString::fromLatin1(textsOf(kind).raw);
}

template <>
std::optional<HistoryVersion::Kind> fromRaw<HistoryVersion::Kind>(const QString& raw)
{
    return firstWithRaw<HistoryVersion::Kind>(raw, allHistoryVersionKinds);
}

QString title(HistoryVersion::Kind kind)
{
    return QString::fromLatin1(textsOf(kind).title);
}

QString explanation(HistoryVersion::Kind kind)
{
    return QString::fromLatin1(textsOf(kind).explanation);
}
