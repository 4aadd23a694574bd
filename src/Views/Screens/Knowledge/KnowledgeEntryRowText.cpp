#include "Views/Screens/Knowledge/KnowledgeEntryRowText.h"

#include "Utilities/EnglishList.h"
#include "Views/Screens/Knowledge/KnowledgeDescriptions.h"

#include <QVariantList>
#include <algorithm>
#include <ranges>

namespace KnowledgeEntryRowText {

namespace {

QString badgeIcon(KnowledgeConfidence confidence)
{
    switch (confidence) {
    case KnowledgeConfidence::tentative: return QStringLiteral("circle.dotted");
    case KnowledgeConfidence::likely: return QStringLiteral("circle.lefthalf.filled");
    case KnowledgeConfidence::established: return QStringLiteral("checkmark");
    case KnowledgeConfidence::doubtful: return QStringLiteral("pause");
    }
    return {};
}

QString badgeHelp(KnowledgeConfidence confidence)
{
    switch (confidence) {
    case KnowledgeConfidence::tentative: return QStringLiteral("Seen in one learning run so far");
    case KnowledgeConfidence::likely: return QStringLiteral("Confirmed by more than one learning run");
    case KnowledgeConfidence::established: return QStringLiteral("Confirmed often and recently");
    case KnowledgeConfidence::doubtful:
        return QStringLiteral("Rewriting or drafts came out worse with this note, so it is not used");
    }
    return {};
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// The last stored first.
QVariantList evidenceLines(const KnowledgeEntry& entry, const QSet<QUuid>& inHistory)
{
    QVariantList lines;
    for (const KnowledgeEvidence& evidence : std::views::reverse(entry.evidence)) {
        lines.append(QVariantMap {
            {QStringLiteral("icon"),
             evidence.source == KnowledgeSource::dictated ? QStringLiteral("mic") : QStringLiteral("keyboard")},
            {QStringLiteral("text"), KnowledgeDescriptions::evidence(evidence)},
            {QStringLiteral("historyID"), evidence.historyID ? idText(*evidence.historyID) : QString()},
            {QStringLiteral("inHistory"), evidence.historyID && inHistory.contains(*evidence.historyID)},
        });
    }
    return lines;
}

// The one seen last first; those seen at the same time keep their stored order.
QVariantList tensionLines(const KnowledgeEntry& entry, const QDateTime& now)
{
    std::vector<KnowledgeTension> tensions = entry.tensions;
    std::ranges::stable_sort(tensions, std::ranges::greater {}, &KnowledgeTension::lastSeen);
    QVariantList lines;
    for (const KnowledgeTension& tension : tensions) {
        lines.append(QVariantMap {
            {QStringLiteral("says"), tension.says},
            {QStringLiteral("line"), KnowledgeDescriptions::tension(tension, now)},
        });
    }
    return lines;
}

// The last stored first; a version about another subject names it.
QVariantList earlierLines(const KnowledgeEntry& entry)
{
    QVariantList lines;
    for (const KnowledgeRevision& revision : std::views::reverse(entry.earlier)) {
        lines.append(QVariantMap {
            {QStringLiteral("wording"),
             revision.subject == entry.subject ? revision.text
                                               : revision.subject + QStringLiteral(": ") + revision.text},
            {QStringLiteral("line"), KnowledgeDescriptions::revision(revision)},
        });
    }
    return lines;
}

}

QString badgeTitle(KnowledgeConfidence confidence)
{
    switch (confidence) {
    case KnowledgeConfidence::tentative: return QStringLiteral("Seen once");
    case KnowledgeConfidence::likely: return QStringLiteral("Likely");
    case KnowledgeConfidence::established: return QStringLiteral("Established");
    case KnowledgeConfidence::doubtful: return QStringLiteral("Not used");
    }
    return {};
}

QVariantMap row(const KnowledgeEntry& entry, const QDateTime& now, const QSet<QUuid>& inHistory, bool expanded)
{
    const KnowledgeConfidence confidence = entry.confidence(now);
    return {
        {QStringLiteral("id"), idText(entry.id)},
        {QStringLiteral("subject"), entry.subject},
        {QStringLiteral("text"), entry.text},
        {QStringLiteral("aliases"),
         entry.aliases.isEmpty() ? QString() : QStringLiteral("Also called ") + EnglishList::joined(entry.aliases)},
        {QStringLiteral("summary"), KnowledgeDescriptions::summary(entry, now)},
        {QStringLiteral("status"), KnowledgeDescriptions::status(entry, now).value_or(QString())},
        {QStringLiteral("badgeTitle"), badgeTitle(confidence)},
        {QStringLiteral("badgeIcon"), badgeIcon(confidence)},
        {QStringLiteral("badgeColor"),
         confidence == KnowledgeConfidence::established ? QStringLiteral("accentSuccess")
                                                        : QStringLiteral("textSecondary")},
        {QStringLiteral("badgeHelp"), badgeHelp(confidence)},
        {QStringLiteral("scopeLabel"), entry.scope ? entry.scope->label() : QString()},
        {QStringLiteral("scopeHelp"), entry.scope ? KnowledgeDescriptions::scopeHelp(*entry.scope) : QString()},
        {QStringLiteral("expanded"), expanded},
        {QStringLiteral("origin"), KnowledgeDescriptions::origin(entry).value_or(QString())},
        {QStringLiteral("evidence"), evidenceLines(entry, inHistory)},
        {QStringLiteral("checks"), KnowledgeDescriptions::checks(entry).value_or(QString())},
        {QStringLiteral("tensions"), tensionLines(entry, now)},
        {QStringLiteral("earlier"), earlierLines(entry)},
    };
}

}
