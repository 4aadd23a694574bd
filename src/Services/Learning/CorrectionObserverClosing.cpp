#include "Services/Learning/CorrectionObserver.h"

#include "Services/Learning/LearningAnalyzer.h"
#include "Utilities/AppLogger.h"
#include "Utilities/MainThread.h"

void CorrectionObserver::close(const SpanPointer& span, CorrectionSession& session,
                               const std::optional<QString>& finalText, DictationFollowing reason)
{
    AppLogger::info(
        QStringLiteral("Stopped following a dictation in a %1 field (%2); %3")
            .arg(toRaw(span->record.scope.surface), toRaw(reason),
                 finalText ? QStringLiteral("learning from the kept text") : QStringLiteral("nothing to learn")),
        AppLogger::category("Learning"));
    std::erase(session.spans, span);
    MainThread::post([report = report_, record = span->record, reason] { report(record, reason); });
    learn(*span, finalText);
}

void CorrectionObserver::closeAll(CorrectionSession& session, DictationFollowing reason)
{
    const std::vector<SpanPointer> spans = session.spans;
    for (const SpanPointer& span : spans) {
        close(span, session, span->tracker.settled, reason);
    }
}

void CorrectionObserver::learn(const CorrectionSpan& span, const std::optional<QString>& finalText)
{
    if (!finalText) {
        return;
    }
    // Posted after the span's report, so the stop reason always arrives first.
    MainThread::post([deliver = deliver_, record = span.record, finalText = *finalText,
                      observation = LearningAnalyzer::analyze(span.record, *finalText)] {
        deliver(record, finalText, observation);
    });
}
