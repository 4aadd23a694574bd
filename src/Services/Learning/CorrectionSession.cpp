#include "Services/Learning/CorrectionSession.h"

bool CorrectionSession::readsScreen() const
{
    if (pending) {
        return pending->readsScreen;
    }
    return !spans.empty() && spans.front()->readsScreen;
}

bool CorrectionSession::mayFollow(const WritingField& candidate) const
{
    if (!candidate.isTextInput() || candidate.isProtected()) {
        return false;
    }
    return candidate.isEditable().value_or(true) || readsScreen();
}

void CorrectionSession::cancelTimer()
{
    if (timer) {
        timer->cancel();
        timer.reset();
    }
}

QDateTime CorrectionSession::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}
