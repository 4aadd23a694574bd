#include "Models/DictationRecord.h"

bool DictationRecord::settleSurface(InterfaceSurface classified)
{
    if (surfaceIsKnown || classified == InterfaceSurface::general) {
        return false;
    }
    scope.surface = classified;
    surfaceIsKnown = true;
    return true;
}
