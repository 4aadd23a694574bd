#pragma once

#include "Models/DictionaryEntry.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// One opening of the rule editor: the fields start from the rule (or empty, matching whole words,
// for a new rule) and live until the editor closes. Nothing leaves it but through `onSave`; the
// rule's id and switch are carried over, never shown.
//
//     DictionaryEntryEditorModel editor(rule, [&](const DictionaryEntry& saved) { … });
//     editor.setTrigger(QStringLiteral("  my email "));
//     editor.save();   // onSave gets the trigger trimmed, then dismissRequested()
class DictionaryEntryEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Dictionary page's view model opens the rule editor.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QString replacement READ replacement WRITE setReplacement NOTIFY replacementChanged)
    Q_PROPERTY(bool matchWholeWord READ matchWholeWord WRITE setMatchWholeWord NOTIFY matchWholeWordChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY triggerChanged)

public:
    using SaveHandler = std::function<void(const DictionaryEntry&)>;

    DictionaryEntryEditorModel(std::optional<DictionaryEntry> entry, SaveHandler onSave, QObject* parent = nullptr);

    QString title() const;
    QString trigger() const { return trigger_; }
    void setTrigger(const QString& trigger);
    QString replacement() const { return replacement_; }
    void setReplacement(const QString& replacement);
    bool matchWholeWord() const { return matchWholeWord_; }
    void setMatchWholeWord(bool matchWholeWord);
    // The trigger holds a visible character; nothing else is checked.
    bool isValid() const;

    // Hands the rule to `onSave` and then asks to be closed; does nothing while not valid.
    Q_INVOKABLE void save();

signals:
    void triggerChanged();
    void replacementChanged();
    void matchWholeWordChanged();
    void dismissRequested();

private:
    std::optional<DictionaryEntry> entry_;
    SaveHandler onSave_;
    QString trigger_;
    QString replacement_;
    bool matchWholeWord_ = true;
};
