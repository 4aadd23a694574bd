#pragma once

#include "Models/DictionaryEntry.h"
#include "Utilities/AppEnvironment.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <QVariant>
#include <optional>

class DefaultsStore;

// The user dictionary: an ordered list of replacement rules, applied to every transcript in
// list order. The shared instance holds the list for the views and saves each change at once;
// `apply` reads the saved list itself, so it runs on any thread and always uses the last save.
class DictionaryService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<DictionaryEntry> entries READ entries NOTIFY entriesChanged)

public:
    static constexpr const char* entriesKey = "dictionary_entries";
    // Where the list was kept as plain text before; read once and left in place.
    static constexpr const char* legacyRulesKey = "customReplacementRules";
    static constexpr const char* legacyRulesMigratedKey = "dictionaryDidMigrateAutoEditRules";
    // A stored list that could not be read is copied here before an edit replaces it.
    static constexpr const char* unreadableEntriesKey = "dictionary_entries_unreadable";

    // Main thread only. Takes over the earlier plain-text rules once, then loads the list.
    explicit DictionaryService(DefaultsStore& defaults, QObject* parent = nullptr);

    static DictionaryService& shared();

    const QList<DictionaryEntry>& entries() const { return entries_; }

    // A new enabled rule at the front of the list, texts exactly as given; checks nothing.
    void addEntry(const QString& trigger, const QString& replacement, bool matchWholeWord);
    // Replaces the first rule with the same id; an unknown id changes and saves nothing.
    void update(const DictionaryEntry& entry);
    void setEnabled(bool isEnabled, const QUuid& id);
    // Removes every rule with the id and saves, even when none matched.
    void deleteEntry(const QUuid& id);
    // The whole list at once, as when a backup is restored; saves.
    void replaceEntries(QList<DictionaryEntry> entries);

    // The stored form of the list: a JSON array of the rules.
    static QByteArray encode(const QList<DictionaryEntry>& entries);
    // The whole list or nothing: one rule that cannot be read makes the list unreadable.
    static std::optional<QList<DictionaryEntry>> decode(const QByteArray& data);

    // The text with the saved rules applied in list order, each to the output of the ones
    // before. Safe from any thread; keeps no state between calls.
    static QString apply(const QString& text, const DefaultsStore& defaults = AppEnvironment::defaults());

signals:
    void entriesChanged();

private:
    void migrateLegacyRulesIfNeeded();
    void loadEntries();
    void save();

    DefaultsStore& defaults_;
    QList<DictionaryEntry> entries_;
    // The unreadable stored list found at load, kept aside before the first save overwrites it.
    std::optional<QVariant> unreadableStoredEntries_;
};
