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

void CorrectionSpan::resolveSurface(InterfaceSurface surface)
{
    if (record.surfaceIsKnown) {
        return;
    }
    record.scope.surface = surface;
    record.surfaceIsKnown = true;
    readsScreen = readsScreen || surface == InterfaceSurface::terminal;
    tracker.clearingSends = clearingSends(surface);
}

DictationFollowing CorrectionSpan::endingReason(std::optional<qsizetype> count,
                                                const std::optional<QString>& finalText) const
{
    if (readsScreen) {
        return finalText ? DictationFollowing::sent : DictationFollowing::removed;
    }
    if (count && *count == 0) {
        return DictationFollowing::sent;
    }
    return finalText ? DictationFollowing::changed : DictationFollowing::removed;
}
