#pragma once

#include "Models/SetupKeyGuide.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DefaultsStore;
class SetupGuideModel;

// The setup guide's keys step while it is shown: the dictation key and how it works, each
// stored the moment the user picks it (never merely by showing or leaving the step), and what the
// key will do with them. Main thread only.
class SetupKeysStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide for its keys page.")
    // The keys offered by name, in the order of hotkeyIndex; fn only while it is the choice.
    Q_PROPERTY(QStringList hotkeyNames READ hotkeyNames NOTIFY changed)
    Q_PROPERTY(int hotkeyIndex READ hotkeyIndex NOTIFY changed)
    // 0 while the key is held to record, 1 when it is pressed to start and stop.
    Q_PROPERTY(int recordingMode READ recordingMode NOTIFY changed)
    Q_PROPERTY(QString modeSentence READ modeSentence NOTIFY changed)
    Q_PROPERTY(bool showsFnAdvice READ showsFnAdvice NOTIFY changed)
    // As SetupKeyReference::sections.
    Q_PROPERTY(QVariantList reference READ reference NOTIFY changed)
    Q_PROPERTY(bool showsWritingHelpNote READ showsWritingHelpNote NOTIFY changed)
    Q_PROPERTY(bool showsLanguageNote READ showsLanguageNote NOTIFY changed)

public:
    struct Notes {
        bool writingHelp = false; // the drafts' keys come with writing help, on a first run
        bool language = false; // two taps switch language only while the key is held

        bool operator==(const Notes&) const = default;
    };

    static Notes notes(const SetupKeyGuide& keys, bool isFirstRun);

    SetupKeysStepModel(SetupGuideModel& guide, DefaultsStore& defaults, QObject* parent = nullptr);

    QStringList hotkeyNames() const;
    int hotkeyIndex() const;
    int recordingMode() const;
    QString modeSentence() const;
    bool showsFnAdvice() const;
    QVariantList reference() const;
    bool showsWritingHelpNote() const;
    bool showsLanguageNote() const;

    // Store the choice at once; the key watcher reads it at the next key event.
    Q_INVOKABLE void chooseHotkey(int index);
    Q_INVOKABLE void chooseRecordingMode(int mode);

signals:
    void changed();

private:
    SetupGuideModel& guide_;
    DefaultsStore& defaults_;
};
