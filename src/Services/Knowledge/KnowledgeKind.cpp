#include "Services/Knowledge/KnowledgeKind.h"

#include <cstddef>

namespace {

struct KindTexts {
    const char* raw;
    const char* title;
    const char* explanation;
    const char* systemImage;
    const char* singularTitle;
    bool isGeneral;
};

// In the order of the enumeration, so a kind's texts are found by its position.
constexpr std::array<KindTexts, allKnowledgeKinds.size()> texts {{
    {"person", "People", "Who people are to you and how you write to them", "person.2", "person", false},
    {"project", "Projects", "What you work on and your part in it", "folder", "project", false},
    {"topic", "Views", "Your views on what you write about", "text.bubble", "view", false},
    {"goal", "Goals", "What you want each kind of message to achieve", "scope", "goal", true},
    {"preference", "Preferences", "What you want and avoid in wording and format", "slider.horizontal.3", "preference",
     true},
    {"habit", "Habits", "How you structure your messages", "list.bullet.indent", "habit", true},
    {"phrase", "Wording", "Words and phrases you often use", "quote.bubble", "wording", true},
}};

const KindTexts& textsOf(KnowledgeKind kind)
{
    return texts[static_cast<std::size_t>(kind)];
}

}

QString toRaw(KnowledgeKind kind)
{
    return QString::fromLatin1(textsOf(kind).raw);
}

template <>
std::optional<KnowledgeKind> fromRaw<KnowledgeKind>(const QString& raw)
{
    return firstWithRaw<KnowledgeKind>(raw, allKnowledgeKinds);
}

QString title(KnowledgeKind kind)
{
    return QString::fromLatin1(textsOf(kind).title);
}

QString explanation(KnowledgeKind kind)
{
    return QString::fromLatin1(textsOf(kind).explanation);
}

QString systemImage(KnowledgeKind kind)
{
    return QString::fromLatin1(textsOf(kind).systemImage);
}

QString singularTitle(KnowledgeKind kind)
{
    return QString::fromLatin1(textsOf(kind).singularTitle);
}

bool isGeneral(KnowledgeKind kind)
{
    return textsOf(kind).isGeneral;
}

void to_json(Json::json& j, KnowledgeKind kind)
{
    rawToJson(j, kind);
}

void from_json(const Json::json& j, KnowledgeKind& kind)
{
    rawFromJson(j, kind);
}
