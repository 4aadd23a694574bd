#include "Services/Learning/StyleMeasureWording.h"

#include "Models/StyleMeasure.h"
#include "Services/Knowledge/KnowledgeScope.h"
#include "Services/Knowledge/StyleMeasure.h"
#include "Services/Learning/StyleMeasureResolution.h"
#include "Utilities/LanguageNames.h"

namespace StyleMeasure {

namespace {

const QString recordedYes = QStringLiteral("yes");

struct BinaryWording {
    MeasuredTrait trait;
    const char* yes; // nullptr: a habit too common to mention
    const char* no;
};

constexpr BinaryWording binaryWordings[] = {
    {MeasuredTrait::paragraphBreaks, "paragraphs in longer text", "one paragraph"},
    {MeasuredTrait::bulletLists, "bullet lists", "no lists"},
    {MeasuredTrait::finalPeriod, "full stop at the end", "no full stop at the end"},
    {MeasuredTrait::initialCapital, nullptr, "starts in lowercase"},
    {MeasuredTrait::exclamation, "exclamation marks", "no exclamation marks"},
    {MeasuredTrait::emoji, "emoji", "no emoji"},
};

// Literal replacement; a name that itself reads "{me}" stays as written.
QString filled(const QString& phraseTemplate, const std::optional<QString>& firstName)
{
    QString text = phraseTemplate;
    text.replace(QStringLiteral("{name}"), firstName.value_or(QStringLiteral("[name]")));
    return text.replace(QStringLiteral("{me}"), QStringLiteral("[own name]"));
}

QString quoted(const QString& text)
{
    return QChar(0x201C) + text + QChar(0x201D);
}

std::optional<QString> phrasePhrase(const QString& value, const char* none, const char* own, const char* lead,
                                    const std::optional<QString>& firstName)
{
    if (value == noPhrase) {
        return QString::fromLatin1(none);
    }
    if (value == ownWords) {
        return QString::fromLatin1(own);
    }
    return QString::fromLatin1(lead) + quoted(filled(value, firstName));
}

std::optional<QString> lengthPhrase(const QString& value)
{
    if (value == QLatin1String("short") || value == QLatin1String("long")) {
        return value;
    }
    if (value == QLatin1String("medium")) {
        return QStringLiteral("medium length");
    }
    return std::nullopt;
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

}

std::optional<QString> phrase(MeasuredTrait trait, const QString& value, const std::optional<QString>& firstName)
{
    switch (trait) {
    case MeasuredTrait::language: return QStringLiteral("writes ") + languageName(value);
    case MeasuredTrait::greeting:
        return phrasePhrase(value, "no greeting", "opens with a greeting of their own", "opens ", firstName);
    case MeasuredTrait::signOff:
        return phrasePhrase(value, "no sign-off", "signs off in their own words", "signs off ", firstName);
    case MeasuredTrait::length: return lengthPhrase(value);
    default: break;
    }
    for (const BinaryWording& wording : binaryWordings) {
        if (wording.trait == trait) {
            const char* words = value == recordedYes ? wording.yes : wording.no;
            return words == nullptr ? std::nullopt : std::optional(QString::fromLatin1(words));
        }
    }
    return std::nullopt;
}

QString languageName(const QString& code)
{
    const bool norwegian = code == QLatin1String("no");
    const std::optional<QString> name = LanguageNames::englishName(norwegian ? QStringLiteral("nb") : code);
    if (!name) {
        return code.toUpper();
    }
    return norwegian ? QStringLiteral("Norwegian") : *name;
}

std::optional<QString> line(const std::map<MeasuredTrait, ResolvedTrait>& resolved, InterfaceSurface surface,
                            const std::optional<StylePerson>& person, const std::set<MeasuredTrait>& omitting)
{
    const std::optional<QString> firstName = person ? nonEmpty(person->firstName()) : std::nullopt;
    bool decidedForPerson = false;
    QStringList phrases;
    for (const auto& [trait, habit] : resolved) {
        if (omitting.contains(trait)) {
            continue;
        }
        decidedForPerson = decidedForPerson || habit.context.level == StyleContext::Level::person;
        if (const auto words = phrase(trait, habit.value, firstName)) {
            phrases.append(*words);
        }
    }
    if (phrases.isEmpty()) {
        return std::nullopt;
    }
    const QString opening =
        decidedForPerson && firstName ? QStringLiteral("With %1 in ").arg(*firstName) : QStringLiteral("In ");
    return opening + placeName(surface) + QStringLiteral(": ") + phrases.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QStringList habitsInEffect(const MeasuredLevel& level, const MeasuredStyle& style, const QDateTime& now)
{
    std::optional<StylePerson> person;
    if (level.context.person) {
        const QString& key = *level.context.person;
        person =
            StylePerson {key, KnowledgeScope::cleaned(level.name.value_or(QString()), QString()), key, std::nullopt};
    }
    const InterfaceSurface surface = level.context.surface.value_or(InterfaceSurface::general);
    const std::optional<QString> firstName = person ? nonEmpty(person->firstName()) : std::nullopt;
    MeasuredStyle alone;
    alone.levels = {level};
    const bool isAll = level.context.level == StyleContext::Level::all;
    QStringList phrases;
    for (const auto& [trait, habit] : resolveAll(std::nullopt, surface, person, isAll ? alone : style, now)) {
        if (habit.context != level.context) {
            continue;
        }
        if (const auto words = phrase(trait, habit.value, firstName)) {
            phrases.append(*words);
        }
    }
    return phrases;
}

}
