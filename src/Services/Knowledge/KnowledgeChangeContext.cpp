#include "Services/Knowledge/KnowledgeChangeContext.h"

#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/KnowledgeSupport.h"

#include <QSet>
#include <algorithm>

namespace KnowledgeChangeContext {

namespace {

// The first of the names that fold alike, as written.
QStringList unique(const QStringList& names)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString folded = KnowledgeIndex::fold(name);
        if (!seen.contains(folded)) {
            seen.insert(folded);
            kept.append(name);
        }
    }
    return kept;
}

QString what(const std::vector<KnowledgeEvidence>& evidence)
{
    const auto anyCause = [&](EvidenceCause cause) {
        return std::any_of(evidence.cbegin(), evidence.cend(),
                           [&](const KnowledgeEvidence& item) { return item.cause == cause; });
    };
    if (anyCause(EvidenceCause::suggestionChanged)) {
        return QStringLiteral("you rewrote a draft");
    }
    if (anyCause(EvidenceCause::draftNotUsed)) {
        return QStringLiteral("you wrote your own text instead of a draft");
    }
    if (anyCause(EvidenceCause::turnedDown)) {
        return QStringLiteral("you turned down a suggestion");
    }
    if (evidence.size() == 1) {
        return evidence.front().source == KnowledgeSource::dictated ? QStringLiteral("a dictation")
                                                                    : QStringLiteral("a message");
    }
    const auto all = static_cast<qint64>(evidence.size());
    const auto dictated = static_cast<qint64>(std::count_if(
        evidence.cbegin(), evidence.cend(), [](const auto& item) { return item.source == KnowledgeSource::dictated; }));
    if (dictated == 0) {
        return QString::number(all) + QStringLiteral(" messages");
    }
    if (dictated == all) {
        return QString::number(all) + QStringLiteral(" dictations");
    }
    return KnowledgeSupport::counted(all - dictated, QStringLiteral("message")) + QStringLiteral(" and ")
        + KnowledgeSupport::counted(dictated, QStringLiteral("dictation"));
}

}

std::optional<QString> after(const std::vector<KnowledgeEvidence>& evidence)
{
    if (evidence.empty()) {
        return std::nullopt;
    }
    QStringList people;
    QStringList apps;
    for (const KnowledgeEvidence& item : evidence) {
        if (item.person) {
            people.append(*item.person);
        }
        if (item.app) {
            apps.append(*item.app);
        }
    }
    people = unique(people);
    apps = unique(apps);
    QString result = QStringLiteral("after ") + what(evidence);
    if (people.size() == 1) {
        result += QStringLiteral(" to ") + people.front();
    } else if (people.size() > 1) {
        result += QStringLiteral(" to ") + QString::number(people.size()) + QStringLiteral(" people");
    }
    if (!apps.isEmpty()) {
        result += QStringLiteral(" in ") + list(apps);
    }
    return result;
}

QString list(const QStringList& names)
{
    switch (names.size()) {
    case 0: return QString();
    case 1: return names[0];
    case 2: return names[0] + QStringLiteral(" and ") + names[1];
    case 3: return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(", and ") + names[2];
    default: return QString::number(names.size()) + QStringLiteral(" apps");
    }
}

}
