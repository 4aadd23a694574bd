#include "Views/Screens/Knowledge/KnowledgeWordsTabModel.h"

#include "Models/RetiredReason.h"
#include "Services/Learning/LearningStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Knowledge/KnowledgeContents.h"
#include "Views/Screens/Knowledge/LearnedItemRowText.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QUuid>
#include <QVariantMap>

namespace {

struct LearnedItemActions {
    bool makeRule = false;
    bool remove = false;
    bool forget = false;
};

QVariantList learnedItemRows(const std::vector<LearnedItem>& items, LearnedItemActions actions, const QDateTime& now)
{
    QVariantList rows;
    for (const LearnedItem& item : items) {
        const bool isCorrection = item.kind == LearnedItemKind::correction;
        rows.append(QVariantMap {
            {QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("written"), item.written},
            {QStringLiteral("heard"), isCorrection ? item.heard : QString()},
            {QStringLiteral("showsHeard"), isCorrection},
            {QStringLiteral("badgeTitle"), LearnedItemRowText::badgeTitle(item.status)},
            {QStringLiteral("badgeIcon"), LearnedItemRowText::badgeIcon(item.status)},
            {QStringLiteral("badgeColor"), LearnedItemRowText::badgeColor(item.status)},
            {QStringLiteral("evidence"), LearnedItemRowText::evidence(item, now)},
            {QStringLiteral("note"), LearnedItemRowText::note(item).value_or(QString())},
            {QStringLiteral("offersMakeRule"), actions.makeRule},
            {QStringLiteral("offersRemove"), actions.remove},
            {QStringLiteral("offersForget"), actions.forget},
        });
    }
    return rows;
}

}

KnowledgeWordsTabModel::KnowledgeWordsTabModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
{
    connect(&services_.learning, &LearningStore::stateChanged, this, &KnowledgeWordsTabModel::itemsChanged);
    connect(&services_.settings, &RewritingSettingsModel::learningPublished, this,
            &KnowledgeWordsTabModel::settingsChanged);
    connect(&services_.settings, &RewritingSettingsModel::configurationPublished, this,
            &KnowledgeWordsTabModel::settingsChanged);
}

bool KnowledgeWordsTabModel::showsLearningOffNotice() const
{
    return !services_.settings.learningEnabled();
}

bool KnowledgeWordsTabModel::isEmpty() const
{
    return KnowledgeContents::corrections(services_.learning).empty()
        && KnowledgeContents::spellings(services_.learning).empty()
        && KnowledgeContents::retired(services_.learning).empty();
}

QVariantList KnowledgeWordsTabModel::corrections() const
{
    return learnedItemRows(KnowledgeContents::corrections(services_.learning), {.makeRule = true, .remove = true},
                           services_.clock());
}

QVariantList KnowledgeWordsTabModel::spellings() const
{
    return learnedItemRows(KnowledgeContents::spellings(services_.learning), {.remove = true}, services_.clock());
}

QVariantList KnowledgeWordsTabModel::retired() const
{
    return learnedItemRows(KnowledgeContents::retired(services_.learning), {.forget = true}, services_.clock());
}

QString KnowledgeWordsTabModel::retiredTitle() const
{
    return QStringLiteral("No longer used (%1)").arg(KnowledgeContents::retired(services_.learning).size());
}

void KnowledgeWordsTabModel::setShowRetired(bool shows)
{
    if (showRetired_ == shows) {
        return;
    }
    showRetired_ = shows;
    emit showRetiredChanged();
}

void KnowledgeWordsTabModel::makeRule(const QString& id)
{
    services_.learning.makeRule(QUuid(id), &services_.dictionary, services_.clock());
}

void KnowledgeWordsTabModel::remove(const QString& id)
{
    services_.learning.remove(QUuid(id), sentence(RetiredReason::removedByUser), services_.clock());
}

void KnowledgeWordsTabModel::forget(const QString& id)
{
    services_.learning.forget(QUuid(id));
}

void KnowledgeWordsTabModel::turnOnLearning()
{
    services_.settings.setLearningEnabled(true);
}

void KnowledgeWordsTabModel::openDictionary()
{
    services_.navigator.show(SidebarItem::dictionary);
}
