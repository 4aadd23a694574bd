#include "Views/Screens/Dictionary/DictionaryEntryEditorModel.h"

#include <QUuid>

DictionaryEntryEditorModel::DictionaryEntryEditorModel(std::optional<DictionaryEntry> entry, SaveHandler onSave,
                                                       QObject* parent)
    : QObject(parent)
    , entry_(std::move(entry))
    , onSave_(std::move(onSave))
{
    if (entry_) {
        trigger_ = entry_->trigger;
        replacement_ = entry_->replacement;
        matchWholeWord_ = entry_->matchWholeWord;
    }
}

QString DictionaryEntryEditorModel::title() const
{
    return entry_ ? QStringLiteral("Edit Rule") : QStringLiteral("New Rule");
}

void DictionaryEntryEditorModel::setTrigger(const QString& trigger)
{
    if (trigger_ != trigger) {
        trigger_ = trigger;
        emit triggerChanged();
    }
}

void DictionaryEntryEditorModel::setReplacement(const QString& replacement)
{
    if (replacement_ != replacement) {
        replacement_ = replacement;
        emit replacementChanged();
    }
}

void DictionaryEntryEditorModel::setMatchWholeWord(bool matchWholeWord)
{
    if (matchWholeWord_ != matchWholeWord) {
        matchWholeWord_ = matchWholeWord;
        emit matchWholeWordChanged();
    }
}

bool DictionaryEntryEditorModel::isValid() const
{
    return !trigger_.trimmed().isEmpty();
}

void DictionaryEntryEditorModel::save()
{
    if (!isValid()) {
        return;
    }
    DictionaryEntry saved;
    if (entry_) {
        saved = *entry_;
    } else {
        saved.id = QUuid::createUuid();
    }
    saved.trigger = trigger_.trimmed();
    saved.replacement = replacement_;
    saved.matchWholeWord = matchWholeWord_;
    onSave_(saved);
    emit dismissRequested();
}
