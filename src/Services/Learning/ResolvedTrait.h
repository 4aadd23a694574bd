#pragma once

#include "Models/MeasuredTrait.h"
#include "Models/StyleContext.h"

#include <QString>

// One habit in effect for a place and person: its value and the level of measured style that
// decided it, with how firmly and on how much evidence. Never stored.
struct ResolvedTrait {
    MeasuredTrait trait = MeasuredTrait::language;
    // "yes", "short", a phrase template, a language code, …
    QString value;
    StyleContext context;
    // The smoothed share of the value at that level, 0 … 1.
    double probability = 0;
    // The faded count weight at that level.
    double evidence = 0;

    bool operator==(const ResolvedTrait&) const = default;
};
