#pragma once

#include "Models/AppTheme.h"

// The appearance windows draw in. Linux has no per-window appearance, so every window takes the
// one the "appTheme" setting gives.
enum class TarvikTheme {
    light,
    dark,
};

TarvikTheme activeTheme(AppTheme setting, bool systemIsDark);
