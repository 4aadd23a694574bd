#pragma once

#include <QMetaType>
#include <QString>

// One entry of a menu the recorder pill opens: what it says, whether it is checked or can be
// chosen, and what choosing it does (`MiniRecorderView::trigger`). The view only draws these.
struct RecorderMenuItem {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool checked MEMBER checked)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(Command command MEMBER command)
    Q_PROPERTY(QString value MEMBER value)

public:
    enum class Kind {
        action,
        divider,
        // Opens the menu the view model names for it ("More languages").
        submenu,
    };
    Q_ENUM(Kind)

    enum class Command {
        none,
        setLanguage,
        clearRecentLanguages,
        setRecordingMode,
        selectAudioDevice,
        refreshAudioDevices,
        selectModel,
    };
    Q_ENUM(Command)

    Kind kind = Kind::action;
    QString title;
    bool checked = false;
    bool enabled = true;
    Command command = Command::none;
    // The language code, mode, device identifier or model variant the command acts on.
    QString value;

    static RecorderMenuItem action(const QString& title, Command command, const QString& value = {},
                                   bool checked = false)
    {
        return {Kind::action, title, checked, true, command, value};
    }
    static RecorderMenuItem disabled(const QString& title) { return {Kind::action, title, false, false, {}, {}}; }
    static RecorderMenuItem divider() { return {Kind::divider, {}, false, true, {}, {}}; }
    static RecorderMenuItem submenu(const QString& title) { return {Kind::submenu, title, false, true, {}, {}}; }

    friend bool operator==(const RecorderMenuItem&, const RecorderMenuItem&) = default;
};

Q_DECLARE_METATYPE(RecorderMenuItem)
