#include "Views/Screens/Knowledge/KnowledgeNotesTabModel.h"

#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Knowledge/KnowledgeEntryRowText.h"
#include "Views/Screens/Knowledge/KnowledgeNoteSections.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QCollator>
#include <algorithm>

KnowledgeNotesTabModel::KnowledgeNotesTabModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
    , sections_(new KnowledgeNoteSections(this))
{
    connect(&services_.knowledge, &KnowledgeStore::baseChanged, this, &KnowledgeNotesTabModel::showNotes);
    connect(&services_.history, &HistoryService::itemsChanged, this, &KnowledgeNotesTabModel::showNotes);
    connect(&services_.learner, &KnowledgeLearningService::isLearningChanged, this,
            &KnowledgeNotesTabModel::isLearningChanged);
    for (const auto published :
         {&RewritingSettingsModel::learningPublished, &RewritingSettingsModel::configurationPublished,
          &RewritingSettingsModel::companionPublished}) {
        connect(&services_.settings, published, this, &KnowledgeNotesTabModel::settingsChanged);
    }
    // The page makes a new tab each time the user comes to it, over the notes already kept.
    showNotes();
}

QString KnowledgeNotesTabModel::summary() const
{
    const std::size_t count = services_.knowledge.base().entries.size();
    if (count == 0) {
        return QStringLiteral("Nothing noted yet");
    }
    return count == 1 ? QStringLiteral("1 note") : QString::number(count) + QStringLiteral(" notes");
}

bool KnowledgeNotesTabModel::hasNotes() const
{
    return !services_.knowledge.base().entries.empty();
}

void KnowledgeNotesTabModel::showNotes()
{
    const QDateTime now = services_.clock();
    QSet<QUuid> inHistory;
    for (const HistoryItem& item : services_.history.items()) {
        inHistory.insert(item.id);
    }
    QCollator bySubject;
    bySubject.setCaseSensitivity(Qt::CaseInsensitive);
    const QString term = searchTerm();

    std::vector<KnowledgeNoteSections::Section> sections;
    for (const KnowledgeKind kind : allKnowledgeKinds) {
        std::vector<const KnowledgeEntry*> shown;
        for (const KnowledgeEntry& entry : services_.knowledge.base().entries) {
            if (entry.kind == kind && matches(QStringList {entry.subject, entry.text} + entry.aliases, term)) {
                shown.push_back(&entry);
            }
        }
        if (shown.empty()) {
            continue;
        }
        std::ranges::stable_sort(shown, [&bySubject](const KnowledgeEntry* a, const KnowledgeEntry* b) {
            return bySubject.compare(a->subject, b->subject) < 0;
        });
        QList<QVariantMap> rows;
        for (const KnowledgeEntry* entry : shown) {
            rows.append(KnowledgeEntryRowText::row(*entry, now, inHistory, expanded_.contains(entry->id)));
        }
        sections.push_back({kind, rows});
    }
    sections_->show(sections);
    emit notesChanged();
}

bool KnowledgeNotesTabModel::showsNoMatch() const
{
    return hasNotes() && sections_->kinds().isEmpty();
}

QString KnowledgeNotesTabModel::noMatchTitle() const
{
    return QStringLiteral("No notes match \u201C") + searchTerm() + QStringLiteral("\u201D");
}

void KnowledgeNotesTabModel::setSearch(const QString& search)
{
    if (search_ == search) {
        return;
    }
    search_ = search;
    showNotes();
}

bool KnowledgeNotesTabModel::isLearning() const
{
    return services_.learner.isLearning();
}

QString KnowledgeNotesTabModel::emptyDetail() const
{
    const bool typing = learnsFromTyping();
    const bool dictations = learnsFromDictations();
    if (typing && dictations) {
        return QStringLiteral("Notes appear after you finish a few dictations or messages.");
    }
    if (typing) {
        return QStringLiteral(
            "Notes appear after you finish a few messages. To learn from dictations too, see the Overview tab.");
    }
    if (dictations) {
        return QStringLiteral("Notes appear after you finish a few dictations. To learn from what you type too, turn "
                              "it on from the Writing page.");
    }
    return QStringLiteral(
        "Learning is off. Turn it on for dictations on the Overview tab, and for what you type on the Writing page.");
}

bool KnowledgeNotesTabModel::offersOpenWriting() const
{
    return !learnsFromTyping();
}

void KnowledgeNotesTabModel::setAsksToForget(bool asks)
{
    if (asksToForget_ == asks) {
        return;
    }
    asksToForget_ = asks;
    emit asksToForgetChanged();
}

bool KnowledgeNotesTabModel::matches(const QStringList& fields, const QString& search)
{
    // The index's fold, so a search finds what the index would: it also trims, which changes
    // nothing for a piece found inside a field.
    const QString term = KnowledgeIndex::fold(search);
    if (term.isEmpty()) {
        return true;
    }
    return std::ranges::any_of(fields,
                               [&term](const QString& field) { return KnowledgeIndex::fold(field).contains(term); });
}

void KnowledgeNotesTabModel::toggle(const QString& id)
{
    const QUuid note(id);
    if (!expanded_.remove(note)) {
        expanded_.insert(note);
    }
    showNotes();
}

void KnowledgeNotesTabModel::remove(const QString& id)
{
    services_.knowledge.remove(QUuid(id));
}

void KnowledgeNotesTabModel::forgetAll()
{
    services_.settings.forgetKnowledge();
    setAsksToForget(false);
}

void KnowledgeNotesTabModel::openWriting()
{
    services_.navigator.show(SidebarItem::writing);
}

void KnowledgeNotesTabModel::openInHistory(const QString& historyID)
{
    services_.navigator.showHistory(QUuid(historyID));
}

QString KnowledgeNotesTabModel::searchTerm() const
{
    return search_.trimmed();
}

bool KnowledgeNotesTabModel::learnsFromDictations() const
{
    return services_.settings.learning().knowledgeConfiguration(services_.settings.configuration()).has_value();
}

bool KnowledgeNotesTabModel::learnsFromTyping() const
{
    return services_.settings.companion().learnsFromWriting;
}
