#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DefaultsStore;
class RewritingSettingsModel;

// The Shortcuts tab of the Settings page: the dictation key and how it works, each stored the
// moment it is chosen, and what every press of the key does with the languages and the writing
// help chosen now. It keeps nothing of its own: a change of the key settings, the languages or
// the writing help, made anywhere, shows at once. Main thread only.
class ShortcutsSettingsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Settings page's view model makes the Shortcuts tab's.")
    // The keys offered by name, in the order of hotkeyIndex; fn only while it is the choice.
    Q_PROPERTY(QStringList hotkeyNames READ hotkeyNames NOTIFY changed)
    Q_PROPERTY(int hotkeyIndex READ hotkeyIndex NOTIFY changed)
    // 0 while the key is held to record, 1 when it is pressed to start and stop.
    Q_PROPERTY(int recordingMode READ recordingMode NOTIFY changed)
    Q_PROPERTY(QString modeSentence READ modeSentence NOTIFY changed)
    Q_PROPERTY(bool showsFnAdvice READ showsFnAdvice NOTIFY changed)
    // As SetupKeyReference::sections.
    Q_PROPERTY(QVariantList reference READ reference NOTIFY changed)

public:
    ShortcutsSettingsTabModel(RewritingSettingsModel& settings, DefaultsStore& defaults, QObject* parent = nullptr);

    QStringList hotkeyNames() const;
    int hotkeyIndex() const;
    int recordingMode() const;
    QString modeSentence() const;
    bool showsFnAdvice() const;
    QVariantList reference() const;

    Q_INVOKABLE void chooseHotkey(int index);
    Q_INVOKABLE void chooseRecordingMode(int mode);

signals:
    void changed();

private:
    RewritingSettingsModel& settings_;
    DefaultsStore& defaults_;
};
