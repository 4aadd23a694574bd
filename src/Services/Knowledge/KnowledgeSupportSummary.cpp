#include "Services/Knowledge/KnowledgeSupport.h"

#include "Services/Knowledge/KnowledgeChangeContext.h"

#include <QLocale>
#include <algorithm>

namespace {

constexpr qint64 recentSeconds = 3888000; // 45 days

// English month names whatever the user's locale: the phrases around them are English.
QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QDate calendarDay(const QDateTime& date, const QTimeZone& zone)
{
    return date.toTimeZone(zone).date();
}

// "March" within now's year, "March 2024" otherwise.
QString month(const QDate& day, const QDate& today)
{
    return english().toString(day, day.year() == today.year() ? QStringLiteral("MMMM") : QStringLiteral("MMMM yyyy"));
}

}

std::optional<QString> KnowledgeSupport::summary(const QDateTime& now, const QTimeZone& zone) const
{
    const auto earliest = first();
    const auto latest = last();
    if (!earliest || !latest || count() == 0) {
        return std::nullopt;
    }
    qint64 messageTotal = other ? other->messages : 0;
    qint64 dictationTotal = other ? other->dictations : 0;
    for (const Context& context : contexts) {
        messageTotal += context.messages;
        dictationTotal += context.dictations;
    }
    QStringList parts;
    if (dictationTotal == 0) {
        parts.append(counted(messageTotal, QStringLiteral("message")));
    } else if (messageTotal == 0) {
        parts.append(counted(dictationTotal, QStringLiteral("dictation")));
    } else {
        parts.append(counted(messageTotal, QStringLiteral("message")) + QStringLiteral(" and ")
                     + counted(dictationTotal, QStringLiteral("dictation")));
    }
    const qint64 personCount = people();
    if (personCount == 1) {
        const auto named = std::find_if(contexts.cbegin(), contexts.cend(),
                                        [](const Context& context) { return context.person.has_value(); });
        parts.append(QStringLiteral("to ") + (named != contexts.cend() ? *named->person : QStringLiteral("1 person")));
    } else if (personCount >= 2) {
        parts.append(QStringLiteral("to ") + QString::number(personCount) + QStringLiteral(" people"));
    }
    if (const QStringList ranked = apps(); !ranked.isEmpty()) {
        parts.append(QStringLiteral("in ") + KnowledgeChangeContext::list(ranked));
    }
    parts.append(since(*earliest, now, zone));
    QString line = parts.join(QLatin1Char(' '));
    if (calendarDay(*earliest, zone) != calendarDay(*latest, zone)) {
        line += QStringLiteral(", last ") + ago(*latest, now, zone);
    }
    return line;
}

QString KnowledgeSupport::counted(qint64 count, const QString& word)
{
    return count == 1 ? QStringLiteral("1 ") + word
                      : QString::number(count) + QLatin1Char(' ') + word + QLatin1Char('s');
}

QString KnowledgeSupport::since(const QDateTime& date, const QDateTime& now, const QTimeZone& zone)
{
    const QDate day = calendarDay(date, zone);
    const QDate today = calendarDay(now, zone);
    if (day == today) {
        return QStringLiteral("today");
    }
    // Elapsed time, not calendar days: a change of clocks in between can move the boundary.
    if (date.msecsTo(now) < recentSeconds * 1000) {
        return QStringLiteral("since ") + english().toString(day, QStringLiteral("d MMM"));
    }
    return QStringLiteral("since ") + month(day, today);
}

QString KnowledgeSupport::ago(const QDateTime& date, const QDateTime& now, const QTimeZone& zone)
{
    const QDate day = calendarDay(date, zone);
    const QDate today = calendarDay(now, zone);
    const qint64 days = day.isValid() && today.isValid() ? day.daysTo(today) : 0;
    if (days <= 0) {
        return QStringLiteral("today");
    }
    if (days == 1) {
        return QStringLiteral("yesterday");
    }
    if (days <= 13) {
        return QString::number(days) + QStringLiteral(" days ago");
    }
    if (days <= 44) {
        return QString::number(days / 7) + QStringLiteral(" weeks ago");
    }
    return QStringLiteral("in ") + month(day, today);
}
