#include "Views/Screens/Knowledge/KnowledgeOverviewText.h"

#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Utilities/RelativeDateText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace KnowledgeOverviewText {

namespace {

QString relativeDate(const QDateTime& date, const QDateTime& now)
{
    return RelativeDateText::text(date, now, RelativeDateText::Style::namedFull);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString waitingSentence(qsizetype count)
{
    if (count == 1) {
        return QStringLiteral("1 finished message or dictation is waiting.");
    }
    return QStringLiteral("%1 finished messages and dictations are waiting.").arg(count);
}

QString aboutMinutes(double seconds)
{
    const qint64 minutes = qint64(std::ceil(seconds / 60));
    if (minutes == 1) {
        return QStringLiteral("about 1 minute");
    }
    return QStringLiteral("about %1 minutes").arg(minutes);
}

}

std::optional<QString> pending(const std::vector<KnowledgeEntry>& notes)
{
    const auto onTrial = std::count_if(notes.begin(), notes.end(),
                                       [](const KnowledgeEntry& note) { return note.probation.has_value(); });
    const auto disputed =
        std::count_if(notes.begin(), notes.end(), [](const KnowledgeEntry& note) { return !note.tensions.empty(); });
    if (onTrial == 0 && disputed == 0) {
        return std::nullopt;
    }
    QStringList sentences;
    if (onTrial == 1) {
        sentences.append(QStringLiteral("1 changed note is being checked against what you send next."));
    } else if (onTrial > 1) {
        sentences.append(QStringLiteral("%1 changed notes are being checked against what you send next.").arg(onTrial));
    }
    if (disputed == 1) {
        sentences.append(
            QStringLiteral("1 note has disagreements waiting beside it. Tarvik is waiting to see whether they hold."));
    } else if (disputed > 1) {
        sentences.append(QStringLiteral("%1 notes have disagreements waiting beside them. Tarvik is waiting to see "
                                        "whether they hold.")
                             .arg(disputed));
    }
    return sentences.join(QLatin1Char(' '));
}

QString lastLearning(const QDateTime& date, const QString& summary, const QDateTime& now)
{
    return QStringLiteral("Last learning run ") + relativeDate(date, now) + QStringLiteral(": ") + summary;
}

QString nextRun(const std::vector<WrittenMessage>& queue, const QDateTime& now, const std::optional<QString>& pause)
{
    std::vector<WrittenMessage> waiting;
    std::copy_if(queue.begin(), queue.end(), std::back_inserter(waiting), [&](const WrittenMessage& message) {
        return message.date.msecsTo(now) <= qint64(KnowledgeLearningService::messageLifetime * 1000);
    });
    const std::optional<double> delay = KnowledgeLearningService::delayUntilDue(waiting, now);
    if (!delay) {
        return QStringLiteral("Nothing is waiting. Tarvik learns from messages and dictations after you finish them.");
    }
    const QString count = waitingSentence(qsizetype(waiting.size()));
    if (pause) {
        return count + QLatin1Char(' ') + *pause;
    }
    if (*delay > 0) {
        const bool forward =
            std::any_of(waiting.begin(), waiting.end(), &KnowledgeLearningService::bringsLearningForward);
        return count + QStringLiteral(" Learning is due in ") + aboutMinutes(*delay)
            + QStringLiteral(" if no more messages arrive.")
            + (forward
                   ? QStringLiteral(" A suggestion you changed, turned down, or wrote over brings learning forward.")
                   : QString());
    }
    return count + QStringLiteral(" Learning is due and will start when the model is available.");
}

QString check(const KnowledgeCheck& check, const QDateTime& now)
{
    const QString when = relativeDate(check.date, now);
    if (check.samples < 1) {
        return QStringLiteral("Checked %1, but the notes did not fit the model alongside recent dictations, so there "
                              "was nothing to compare.")
            .arg(when);
    }
    const QString dictations = check.samples == 1 ? QStringLiteral("1 recent dictation")
                                                  : QStringLiteral("%1 recent dictations").arg(check.samples);
    return QStringLiteral("Checked %1 on %2: with notes, rewriting needed %3 words changed per 100 to match what you "
                          "kept, against %4 without. %5 came out closer with notes and %6 further.")
        .arg(when, dictations, oneDecimal(check.with), oneDecimal(check.without), QString::number(check.better),
             QString::number(check.worse));
}

}
