#include "Models/MessageRecipients.h"

#include <algorithm>

namespace {

bool isKeyCharacter(char32_t character)
{
    if (character == U'@') {
        return true;
    }
    switch (QChar::category(character)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other: return true;
    default: return false;
    }
}

QString labelled(const QString& label, const QStringList& names)
{
    return label + QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

}

bool MessageRecipients::isEmpty() const
{
    return to.isEmpty() && copied.isEmpty();
}

QStringList MessageRecipients::all() const
{
    return to + copied;
}

std::optional<QString> MessageRecipients::line() const
{
    QStringList parts;
    if (!to.isEmpty()) {
        parts.append(labelled(QStringLiteral("To"), to));
    }
    if (!copied.isEmpty()) {
        parts.append(labelled(QStringLiteral("Cc"), copied));
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral("; "));
}

MessageRecipients MessageRecipients::excluding(const std::optional<QString>& name) const
{
    if (!name || name->isEmpty()) {
        return *this;
    }
    const QString excluded = key(*name);
    const auto without = [&](QStringList names) {
        names.removeIf([&](const QString& candidate) { return key(candidate) == excluded; });
        return names;
    };
    return MessageRecipients {without(to), without(copied)};
}

void MessageRecipients::add(const QString& name, bool asCopy)
{
    const QString added = key(name);
    if (added.isEmpty() || to.size() + copied.size() >= maximumNames) {
        return;
    }
    const QStringList present = all();
    if (std::any_of(present.begin(), present.end(),
                    [&](const QString& candidate) { return key(candidate) == added; })) {
        return;
    }
    (asCopy ? copied : to).append(name);
}

QString MessageRecipients::key(const QString& name)
{
    // Composed first, so an accent typed as a separate mark gives the same key as the accented letter.
    const QString composed = name.toLower().normalized(QString::NormalizationForm_C);
    QString kept;
    kept.reserve(composed.size());
    for (const char32_t character : composed.toUcs4()) {
        if (isKeyCharacter(character)) {
            kept.append(QString::fromUcs4(&character, 1));
        }
    }
    return kept;
}
