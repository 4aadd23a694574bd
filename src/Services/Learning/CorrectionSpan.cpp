#include "Services/Learning/CorrectionSpan.h"

CorrectionSpan::CorrectionSpan(DictationRecord dictation, QDateTime start)
    : record(std::move(dictation))
    , started(std::move(start))
    , tracker(CorrectionTracker::pasted(record.pasted, clearingSends(record.scope.surface)))
    , readsScreen(record.scope.surface == InterfaceSurface::terminal)
{
}

bool CorrectionSpan::clearingSends(InterfaceSurface surface)
{
    return surface == InterfaceSurface::chat || surface == InterfaceSurface::singleLine;
}
