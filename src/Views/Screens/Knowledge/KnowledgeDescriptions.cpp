#include "Views/Screens/Knowledge/KnowledgeDescriptions.h"

#include "Services/Knowledge/KnowledgeChangeContext.h"
#include "Utilities/LocaleDateText.h"
#include "Utilities/RelativeDateText.h"

#include <QSet>
#include <QStringList>

namespace KnowledgeDescriptions {

namespace {

const QString factSeparator = QStringLiteral(" \u00B7 ");

QString counted(qint64 count, const char* word)
{
    return KnowledgeSupport::counted(count, QString::fromLatin1(word));
}

QString relativeDate(const QDateTime& date, const QDateTime& now)
{
    return RelativeDateText::text(date, now, RelativeDateText::Style::namedFull);
}

// The first of every group of texts that are equal once lower-cased, in list order.
QStringList uniqueIgnoringCase(const QStringList& texts)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& text : texts) {
        if (!seen.contains(text.toLower())) {
            seen.insert(text.toLower());
            kept.append(text);
        }
    }
    return kept;
}

QString sourceWord(KnowledgeSource source)
{
    return source == KnowledgeSource::dictated ? QStringLiteral("dictation") : QStringLiteral("message");
}

QString probationSentences(const KnowledgeEntry& entry, const KnowledgeProbation& probation, const QDateTime& now)
{
    const QString when = KnowledgeSupport::ago(probation.since, now);
    const QString scope = entry.scope ? QLatin1Char(' ') + entry.scope->phrase() : QString();
    QString text = probation.text
        ? QStringLiteral("Changed ") + when + QStringLiteral(" and still being checked against what you send") + scope
            + QStringLiteral(". If drafts with its earlier wording come closer to what you send in two checks, it "
                             "changes back.")
        : QStringLiteral("Made ") + when + QStringLiteral(" and still being checked against what you send") + scope
            + QStringLiteral(". If drafts without it come closer to what you send in two checks, it is removed.");
    text += QStringLiteral(" Two checks in favour make it final.");
    if (probation.wins + probation.losses >= 1) {
        text += QStringLiteral(" So far, ") + counted(probation.wins, "check") + QStringLiteral(" in favour and ")
            + counted(probation.losses, "check") + QStringLiteral(" against.");
    }
    return text;
}

QString tensionSentences(const std::vector<KnowledgeTension>& tensions)
{
    qint64 total = 0;
    qint64 dictated = 0;
    QStringList places;
    for (const KnowledgeTension& tension : tensions) {
        total += tension.count;
        if (tension.source == KnowledgeSource::dictated) {
            dictated += tension.count;
        }
        const QString place = tension.place().phrase();
        if (!place.isEmpty()) {
            places.append(place);
        }
    }
    places = uniqueIgnoringCase(places);
    const qint64 typed = total - dictated;
    QStringList sources;
    if (typed >= 1) {
        sources.append(counted(typed, "message"));
    }
    if (dictated >= 1) {
        sources.append(counted(dictated, "dictation"));
    }
    const QString where =
        places.size() == 1 || places.size() == 2 ? QLatin1Char(' ') + KnowledgeChangeContext::list(places) : QString();
    return sources.join(QStringLiteral(" and ")) + where
        + (total == 1 ? QStringLiteral(" suggests") : QStringLiteral(" suggest"))
        + QStringLiteral(" otherwise. Tarvik is waiting to see whether that holds before changing it.");
}

QString reasonText(KnowledgeChangeReason reason, const std::optional<QString>& context)
{
    if (reason == KnowledgeChangeReason::learned) {
        return QStringLiteral("Changed ") + context.value_or(QStringLiteral("after a learning run"));
    }
    if (context) {
        return *context;
    }
    switch (reason) {
    case KnowledgeChangeReason::learned: break;
    case KnowledgeChangeReason::revised: return QStringLiteral("Revised after later messages said otherwise");
    case KnowledgeChangeReason::split: return QStringLiteral("A note for one person or place was made from it");
    case KnowledgeChangeReason::narrowed: return QStringLiteral("Narrowed to one person or place");
    case KnowledgeChangeReason::merged: return QStringLiteral("Merged with another note");
    case KnowledgeChangeReason::reverted:
        return QStringLiteral("Changed back after drafts with it came out further from what you sent");
    }
    return {};
}

}

QString summary(const KnowledgeEntry& entry, const QDateTime& now)
{
    QStringList parts;
    if (const std::optional<QString> seen = entry.support.summary(now)) {
        parts.append(QStringLiteral("From ") + *seen);
    } else {
        QStringList sources;
        if (entry.dictationCount() > 0) {
            sources.append(counted(entry.dictationCount(), "dictation"));
        }
        if (entry.messageCount() > 0) {
            sources.append(counted(entry.messageCount(), "message"));
        }
        if (!sources.isEmpty()) {
            parts.append(QStringLiteral("From ") + sources.join(QStringLiteral(" and ")));
        }
    }
    parts.append(entry.confirmations == 1 ? QStringLiteral("noted ") + relativeDate(entry.confirmed, now)
                                          : QStringLiteral("confirmed ") + counted(entry.confirmations, "time")
                         + QStringLiteral(", last ") + relativeDate(entry.confirmed, now));
    parts.append(entry.uses < 1 || !entry.lastUsed ? QStringLiteral("not used yet")
                                                   : QStringLiteral("used ") + counted(entry.uses, "time")
                         + QStringLiteral(", last ") + relativeDate(*entry.lastUsed, now));
    QString text = parts.join(factSeparator);
    text[0] = text[0].toUpper();
    return text;
}

std::optional<QString> status(const KnowledgeEntry& entry, const QDateTime& now)
{
    QStringList sentences;
    if (entry.probation) {
        sentences.append(probationSentences(entry, *entry.probation, now));
    }
    if (!entry.tensions.empty()) {
        sentences.append(tensionSentences(entry.tensions));
    }
    if (sentences.isEmpty()) {
        return std::nullopt;
    }
    return sentences.join(QLatin1Char(' '));
}

std::optional<QString> origin(const KnowledgeEntry& entry)
{
    if (!entry.origin) {
        return std::nullopt;
    }
    return entry.origin->context + factSeparator + LocaleDateText::abbreviatedDate(entry.origin->date);
}

std::optional<QString> checks(const KnowledgeEntry& entry)
{
    QStringList sentences;
    if (entry.helped + entry.misled >= 1) {
        sentences.append(
            QStringLiteral(
                "In checks against your finished dictations, rewriting came closer to what you kept with this note ")
            + counted(entry.helped, "time") + QStringLiteral(" and further from it ") + counted(entry.misled, "time")
            + QLatin1Char('.'));
    }
    if (entry.signal.hasDropped()) {
        sentences.append(QStringLiteral("Since it last changed, you have taken fewer of the drafts written with it, or "
                                        "changed them more, than before."));
    }
    if (sentences.isEmpty()) {
        return std::nullopt;
    }
    if (entry.isDoubtful()) {
        sentences.append(QStringLiteral("It is set aside until learning rewrites it."));
    }
    return sentences.join(QLatin1Char(' '));
}

QString evidence(const KnowledgeEvidence& evidence)
{
    QString text =
        evidence.source == KnowledgeSource::dictated ? QStringLiteral("Dictation") : QStringLiteral("Message");
    if (evidence.app) {
        text += QStringLiteral(" in ") + *evidence.app;
    }
    if (evidence.surface && *evidence.surface != InterfaceSurface::general) {
        text += QStringLiteral(", ") + singularName(*evidence.surface).toLower();
    }
    return text + factSeparator + LocaleDateText::abbreviatedDateShortTime(evidence.date);
}

QString tension(const KnowledgeTension& tension, const QDateTime& now)
{
    QString text = KnowledgeSupport::counted(tension.count, sourceWord(tension.source));
    const QString place = tension.place().phrase();
    if (!place.isEmpty()) {
        text += QLatin1Char(' ') + place;
    }
    return text + QStringLiteral(", last ") + KnowledgeSupport::ago(tension.lastSeen, now);
}

QString revision(const KnowledgeRevision& revision)
{
    QString text = QStringLiteral("Until ") + LocaleDateText::abbreviatedDate(revision.replaced);
    if (revision.reason) {
        text += factSeparator + reasonText(*revision.reason, revision.context);
    }
    return text;
}

QString scopeHelp(const KnowledgeScope& scope)
{
    return QStringLiteral("Used only ") + scope.phrase() + QStringLiteral(", in place of the general note");
}

}
