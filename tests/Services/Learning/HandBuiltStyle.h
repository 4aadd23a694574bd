#pragma once

#include "Models/MeasuredStyle.h"
#include "Services/Knowledge/StylePerson.h"

#include <QDateTime>
#include <QUuid>

// Measured styles built by hand for tests: levels with counts as of one moment.
namespace HandBuiltStyle {

inline const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
inline constexpr qint64 day = 86'400;

inline const StyleContext all = StyleContext::all();
inline const StyleContext chat = StyleContext::ofSurface(InterfaceSurface::chat);

inline QDateTime daysAgo(double days)
{
    return now.addMSecs(qint64(-days * day * 1000));
}

inline MeasuredLevel level(const StyleContext& context, const std::map<QString, std::map<QString, double>>& traits = {},
                           const QDateTime& lastSeen = now)
{
    MeasuredLevel result(context, std::nullopt, lastSeen);
    for (const auto& [key, counts] : traits) {
        result.traits[key] = TraitCounts(now, counts);
    }
    return result;
}

inline MeasuredStyle style(std::vector<MeasuredLevel> levels)
{
    MeasuredStyle result;
    result.levels = std::move(levels);
    return result;
}

inline MeasuredLevel levelOf(const MeasuredStyle& style, const StyleContext& context)
{
    return style.level(context).value_or(MeasuredLevel());
}

inline StylePerson namedPerson(const QString& name)
{
    const QString nameKey = StylePerson::nameKeyOf(name);
    return {QStringLiteral("name:") + nameKey, name, nameKey, std::nullopt};
}

inline StylePerson notedPerson(const QString& name, const QUuid& note)
{
    const QString nameKey = StylePerson::nameKeyOf(name);
    return {note.toString(QUuid::WithoutBraces).toUpper(), name, nameKey, note};
}

// A person known only by name, and the level of the style kept for her.
inline const StylePerson kari = namedPerson(QStringLiteral("Kari Nordmann"));
inline const StyleContext kariLevel = StyleContext::ofPerson(kari.key);
}
