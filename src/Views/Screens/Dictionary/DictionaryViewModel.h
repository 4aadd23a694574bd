#pragma once

#include "Models/DictionaryEntry.h"
#include "Utilities/DeleteLater.h"
#include "Views/Screens/Dictionary/DictionaryEntryEditorModel.h"
#include "Views/Screens/Dictionary/DictionaryRuleList.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AppNavigator;
class DictionaryService;
class LearningStore;

// The Dictionary page: the user's replacement rules as cards, adding and editing them in the rule
// editor, switching them, deleting them after a confirmation, and a pointer to the corrections
// learned by themselves. Keeps no copy of the rules; what it shows follows the dictionary and the
// learning store. Rules are named by their id's text. Main thread only.
class DictionaryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Dictionary page's view model.")
    Q_PROPERTY(DictionaryRuleList* rules READ rules CONSTANT)
    Q_PROPERTY(bool hasRules READ hasRules NOTIFY rulesChanged)
    Q_PROPERTY(QString ruleCount READ ruleCount NOTIFY rulesChanged)
    Q_PROPERTY(QString learnedSummary READ learnedSummary NOTIFY learnedSummaryChanged)
    Q_PROPERTY(DictionaryEntryEditorModel* editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(bool isConfirmingDeletion READ isConfirmingDeletion NOTIFY pendingDeletionChanged)
    Q_PROPERTY(QString deletionMessage READ deletionMessage NOTIFY pendingDeletionChanged)

public:
    DictionaryViewModel(DictionaryService& dictionary, LearningStore& learning, AppNavigator& navigator,
                        QObject* parent = nullptr);
    ~DictionaryViewModel() override;

    DictionaryRuleList* rules() const { return rules_.get(); }
    bool hasRules() const;
    // "2 rules", switched-off rules counted; empty without rules.
    QString ruleCount() const;
    QString learnedSummary() const;
    // The open rule editor, or null while it is closed.
    DictionaryEntryEditorModel* editor() const { return editor_.get(); }
    bool isConfirmingDeletion() const { return pendingDeletion_.has_value(); }
    QString deletionMessage() const;

    // Opens a fresh editor for a new rule, or for the rule of that id.
    Q_INVOKABLE void addRule();
    Q_INVOKABLE void editRule(const QString& ruleId);
    // Closes the editor; whatever was typed is dropped.
    Q_INVOKABLE void closeEditor();
    Q_INVOKABLE void setRuleEnabled(const QString& ruleId, bool isEnabled);
    // Asks before deleting: the confirmation shows until it is confirmed or cancelled.
    Q_INVOKABLE void requestDeletion(const QString& ruleId);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();
    // The Knowledge page, on its Words tab.
    Q_INVOKABLE void openKnowledge();

    // What the editor hands back: updates the rule whose id is in the list now, else adds it as a
    // new rule at the front, switched on, under a new id.
    void saveRule(const DictionaryEntry& rule);

signals:
    void rulesChanged();
    void learnedSummaryChanged();
    void editorChanged();
    void pendingDeletionChanged();

private:
    std::optional<DictionaryEntry> ruleWithId(const QUuid& id) const;
    void present(std::optional<DictionaryEntry> rule);

    DictionaryService& dictionary_;
    LearningStore& learning_;
    AppNavigator& navigator_;
    std::unique_ptr<DictionaryRuleList> rules_;
    // Let go of while its Save may still be on the stack.
    std::unique_ptr<DictionaryEntryEditorModel, DeleteLater> editor_;
    std::optional<DictionaryEntry> pendingDeletion_;
};
