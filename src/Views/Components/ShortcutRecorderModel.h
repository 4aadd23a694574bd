#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class DefaultsStore;

// Records a global shortcut of modifiers and one key into the defaults store under its name, as
// QKeySequence's portable text: absent means its default keys, empty means none. While it
// records, the shortcut is suspended, so that its own grab cannot take the keys the user presses.
// Every recorded or cleared shortcut is written before the owner is told to apply it; cancelling
// has the owner apply the stored one again. A combination needs Ctrl, Alt or Super, unless its
// key is a function key. Main thread only.
class ShortcutRecorderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page's view model makes its shortcut recorder.")
    // The stored shortcut as printed; empty for none.
    Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY changed)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
    // Why the last combination pressed while recording was refused; empty otherwise.
    Q_PROPERTY(QString refusal READ refusal NOTIFY changed)

public:
    struct Collaborators {
        DefaultsStore& defaults;
        QString name;
        QString defaultSequence;
        // Stops the shortcut from reacting while keys are recorded.
        std::function<void()> suspend;
        // Takes the stored shortcut into use, or withdraws it.
        std::function<void()> apply;
    };

    explicit ShortcutRecorderModel(Collaborators collaborators, QObject* parent = nullptr);
    // Recording left unfinished is cancelled.
    ~ShortcutRecorderModel() override;

    QString shortcutText() const;
    bool isRecording() const { return isRecording_; }
    QString refusal() const { return refusal_; }

    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void cancelRecording();
    // A key pressed while recording, with Qt's key code and modifiers: modifier keys alone wait
    // for the key, Escape alone cancels, a combination without Ctrl, Alt or Super is refused.
    // True when the press was used.
    Q_INVOKABLE bool press(int key, int modifiers);
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    void store(const QString& portableText);

    Collaborators services_;
    bool isRecording_ = false;
    QString refusal_;
};
