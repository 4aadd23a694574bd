#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MeasuredLevel.h"
#include "Models/MeasuredStyle.h"
#include "Models/MeasuredTrait.h"
#include "Models/ResolvedTrait.h"
#include "Services/Knowledge/StylePerson.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>

// Measured habits in short English phrases, for the rewrite prompt, suggestion requests and the
// knowledge screens. Pure functions, any thread.
namespace StyleMeasure {

// The phrase of one habit value ("full stop at the end", "opens “Hi Kari,”"), or nothing for a
// value worth no words. Templates are filled with the first name, or "[name]" without one.
std::optional<QString> phrase(MeasuredTrait trait, const QString& value, const std::optional<QString>& firstName);

// The English name of a language code; "no" is "Norwegian", and a code without a name is
// worded in capitals.
QString languageName(const QString& code);

// One sentence of the habits in effect, in habit order, leaving out `omitting`: "In chat: …" or,
// when a habit was decided for the person, "With Kari in chat: …". Nothing without a phrase.
std::optional<QString> line(const std::map<MeasuredTrait, ResolvedTrait>& resolved, InterfaceSurface surface,
                            const std::optional<StylePerson>& person, const std::set<MeasuredTrait>& omitting);

// The phrases of the habits this level decides itself; those it only inherits are left out. The
// all level is judged on its own, so narrower levels never take its habits away.
QStringList habitsInEffect(const MeasuredLevel& level, const MeasuredStyle& style, const QDateTime& now);

}
