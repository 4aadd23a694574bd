#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MeasuredLevel.h"
#include "Models/MeasuredStyle.h"
#include "Models/TraitCounts.h"
#include "Services/Knowledge/StylePerson.h"
#include "Services/Learning/StyleMeasureMessage.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Counting one measured message into the measured style: at all writing, its kind of field and
// its person; noticing changed habits, scoring the levels' trials, learning new phrases only at
// their second sighting, and pruning. Pure computations over the style given.
namespace StyleMeasure {

// Counts the measurement into the style as of `now`, the message's date. A measurement without
// values changes nothing.
void record(const Measurement& measurement, InterfaceSurface surface, const std::optional<StylePerson>& person,
            MeasuredStyle& style, const QDateTime& now);

// The two levels as one, keeping a's context: counts added at the later date without limits,
// a's trials and latest values where both have them, names united and sorted.
MeasuredLevel merged(const MeasuredLevel& a, const MeasuredLevel& b);

// Counts that make the value the clear top: every other value capped at half its count.
TraitCounts changed(const TraitCounts& counts, const QString& value);

// Moves the level kept under the person's name onto the person's note, once there is one.
void adopt(const StylePerson& person, MeasuredStyle& style);

}
