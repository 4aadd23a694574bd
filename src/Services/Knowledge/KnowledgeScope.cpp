#include "Services/Knowledge/KnowledgeScope.h"

#include "Services/Knowledge/KnowledgeLearning.h"
#include "Services/Knowledge/StyleMeasure.h"
#include "Services/Knowledge/SupportPlace.h"
#include "Utilities/TextMetrics.h"

namespace {

constexpr qsizetype longestName = 40;

bool isLineOrParagraphSeparator(char32_t scalar)
{
    return scalar == U'\u2028' || scalar == U'\u2029';
}

}

KnowledgeScope KnowledgeScope::make(const SupportPlace& place)
{
    KnowledgeScope scope;
    scope.context = place.key;
    if (place.person) {
        scope.kind = Kind::person;
        scope.name = cleaned(*place.person, QStringLiteral("one person"));
        return scope;
    }
    scope.kind = Kind::place;
    const QString where = place.app ? *place.app
        : place.surface             ? StyleMeasure::placeName(*place.surface)
                                    : QStringLiteral("this place");
    scope.name = cleaned(where, QStringLiteral("one place"));
    return scope;
}

QString KnowledgeScope::label() const
{
    return (kind == Kind::person ? QStringLiteral("For ") : QStringLiteral("In ")) + name;
}

QString KnowledgeScope::phrase() const
{
    return (kind == Kind::person ? QStringLiteral("for ") : QStringLiteral("in ")) + name;
}

QString KnowledgeScope::cleaned(const QString& text, const QString& otherwise)
{
    const QString name = flattened(text);
    if (name.isEmpty() || TextMetrics::graphemeCount(name) > longestName || !KnowledgeLearning::isSafe(name)
        || name.contains(QLatin1Char(':'))) {
        return otherwise;
    }
    return name;
}

QString KnowledgeScope::flattened(const QString& text)
{
    QString spaced;
    spaced.reserve(text.size());
    for (const char32_t scalar : text.toUcs4()) {
        if (isUnsafeControl(scalar) || isLineOrParagraphSeparator(scalar)) {
            spaced += QLatin1Char(' ');
        } else {
            spaced += QString::fromUcs4(&scalar, 1);
        }
    }
    // Splits at every character with the White_Space property, the same set as QChar::isSpace.
    return spaced.simplified();
}

bool KnowledgeScope::isUnsafeControl(char32_t scalar)
{
    return scalar <= 0x1F || (scalar >= 0x7F && scalar <= 0x9F) || scalar == 0x061C || scalar == 0x200E
        || scalar == 0x200F || (scalar >= 0x202A && scalar <= 0x202E) || (scalar >= 0x2066 && scalar <= 0x2069);
}

QString toRaw(KnowledgeScope::Kind kind)
{
    switch (kind) {
    case KnowledgeScope::Kind::person: return QStringLiteral("person");
    case KnowledgeScope::Kind::place: return QStringLiteral("place");
    }
    Q_UNREACHABLE();
}

template <>
std::optional<KnowledgeScope::Kind> fromRaw<KnowledgeScope::Kind>(const QString& raw)
{
    return firstWithRaw<KnowledgeScope::Kind>(raw, allKnowledgeScopeKinds);
}

void to_json(Json::json& j, KnowledgeScope::Kind kind)
{
    rawToJson(j, kind);
}

void from_json(const Json::json& j, KnowledgeScope::Kind& kind)
{
    rawFromJson(j, kind);
}

void to_json(Json::json& j, const KnowledgeScope& scope)
{
    j = Json::json {{"kind", scope.kind}, {"name", scope.name}};
    if (scope.context) {
        j["context"] = *scope.context;
    }
}

void from_json(const Json::json& j, KnowledgeScope& scope)
{
    scope.kind = Json::strictValue<KnowledgeScope::Kind>(j.at("kind"));
    scope.name = Json::strictValue<QString>(j.at("name"));
    scope.context = Json::optionalField<QString>(j, "context");
}
