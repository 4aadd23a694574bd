#include "Views/Screens/Dictionary/DictionaryViewModel.h"

#include "Services/DictionaryService.h"
#include "Services/Learning/LearningStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Dictionary/DictionaryEntryEditorModel.h"
#include "Views/Screens/Dictionary/DictionaryPageText.h"
#include "Views/Screens/Dictionary/DictionaryRuleList.h"

#include <algorithm>

DictionaryViewModel::DictionaryViewModel(DictionaryService& dictionary, LearningStore& learning,
                                         AppNavigator& navigator, QObject* parent)
    : QObject(parent)
    , dictionary_(dictionary)
    , learning_(learning)
    , navigator_(navigator)
    , rules_(std::make_unique<DictionaryRuleList>(dictionary))
{
    connect(&dictionary_, &DictionaryService::entriesChanged, this, &DictionaryViewModel::rulesChanged);
    connect(&learning_, &LearningStore::stateChanged, this, &DictionaryViewModel::learnedSummaryChanged);
}

DictionaryViewModel::~DictionaryViewModel() = default;

bool DictionaryViewModel::hasRules() const
{
    return !dictionary_.entries().isEmpty();
}

QString DictionaryViewModel::ruleCount() const
{
    return DictionaryPageText::ruleCount(dictionary_.entries().size());
}

QString DictionaryViewModel::learnedSummary() const
{
    const auto& items = learning_.state().items;
    const auto learned = std::count_if(
        items.begin(), items.end(), [](const LearnedItem& item) { return item.status != LearnedItemStatus::retired; });
    return DictionaryPageText::learnedSummary(learned);
}

QString DictionaryViewModel::deletionMessage() const
{
    return pendingDeletion_ ? DictionaryPageText::deletionMessage(*pendingDeletion_) : QString();
}

void DictionaryViewModel::addRule()
{
    present(std::nullopt);
}

void DictionaryViewModel::editRule(const QString& ruleId)
{
    if (const std::optional<DictionaryEntry> rule = ruleWithId(QUuid::fromString(ruleId))) {
        present(rule);
    }
}

void DictionaryViewModel::closeEditor()
{
    if (editor_) {
        // The sheet goes before its editor, so nothing of it reads an editor already deleted.
        const auto closed = std::move(editor_);
        emit editorChanged();
    }
}

void DictionaryViewModel::setRuleEnabled(const QString& ruleId, bool isEnabled)
{
    dictionary_.setEnabled(isEnabled, QUuid::fromString(ruleId));
}

void DictionaryViewModel::requestDeletion(const QString& ruleId)
{
    if (const std::optional<DictionaryEntry> rule = ruleWithId(QUuid::fromString(ruleId))) {
        pendingDeletion_ = rule;
        emit pendingDeletionChanged();
    }
}

void DictionaryViewModel::confirmDeletion()
{
    if (pendingDeletion_) {
        dictionary_.deleteEntry(pendingDeletion_->id);
        cancelDeletion();
    }
}

void DictionaryViewModel::cancelDeletion()
{
    if (pendingDeletion_) {
        pendingDeletion_.reset();
        emit pendingDeletionChanged();
    }
}

void DictionaryViewModel::openKnowledge()
{
    navigator_.showKnowledge(KnowledgeTab::words);
}

void DictionaryViewModel::saveRule(const DictionaryEntry& rule)
{
    if (ruleWithId(rule.id)) {
        dictionary_.update(rule);
    } else {
        dictionary_.addEntry(rule.trigger, rule.replacement, rule.matchWholeWord);
    }
}

std::optional<DictionaryEntry> DictionaryViewModel::ruleWithId(const QUuid& id) const
{
    const QList<DictionaryEntry>& entries = dictionary_.entries();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const DictionaryEntry& entry) { return entry.id == id; });
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

void DictionaryViewModel::present(std::optional<DictionaryEntry> rule)
{
    closeEditor();
    editor_.reset(
        new DictionaryEntryEditorModel(std::move(rule), [this](const DictionaryEntry& saved) { saveRule(saved); }));
    connect(editor_.get(), &DictionaryEntryEditorModel::dismissRequested, this, &DictionaryViewModel::closeEditor);
    emit editorChanged();
}
