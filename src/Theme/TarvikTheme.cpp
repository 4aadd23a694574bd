#include "Theme/TarvikTheme.h"

TarvikTheme activeTheme(AppTheme setting, bool systemIsDark)
{
    switch (setting) {
    case AppTheme::light: return TarvikTheme::light;
    case AppTheme::dark: return TarvikTheme::dark;
    case AppTheme::system: break;
    }
    return systemIsDark ? TarvikTheme::dark : TarvikTheme::light;
}
