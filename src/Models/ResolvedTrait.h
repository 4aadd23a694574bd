#pragma once

#include "Models/MeasuredTrait.h"
#include "Models/StyleContext.h"

#include <QString>

// A measured habit as it holds for one place and person: its value and how sure the counts are,
// at the level that settled it. In memory only.
struct ResolvedTrait {
    MeasuredTrait trait = MeasuredTrait::language;
    // The habit's value; "yes" or "no" for a yes-or-no habit.
    QString value;
    StyleContext context;
    double probability = 0;
    double evidence = 0;

    bool operator==(const ResolvedTrait&) const = default;
};
