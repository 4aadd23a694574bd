#pragma once

#include "Platform/X11/X11ShortcutGrab.h"
#include "Services/Companion/DraftShortcutRegistrar.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class DefaultsStore;

// The recorded global shortcuts on X11. Each is kept in the defaults store under its name as
// QKeySequence's portable text: absent means its default, empty means none. Enabling a shortcut
// reads the keys afresh and grabs them; a shortcut that could not be grabbed stays enabled but
// unregistered, for the page that records it to tell. Main thread.
class X11ShortcutRegistrar : public QObject, public DraftShortcutRegistrar {
    Q_OBJECT

public:
    // `defaults` names each shortcut's keys until the user records others.
    X11ShortcutRegistrar(DefaultsStore& store, QHash<QString, QString> defaults, QObject* parent = nullptr);

    void onKeyDown(const QString& name, std::function<void()> handler) override;
    void enable(const QString& name) override;
    void disable(const QString& name) override;

    // The shortcut's keys are grabbed and reach its handler.
    bool isRegistered(const QString& name) const;

signals:
    void registrationChanged(const QString& name);

private:
    struct Shortcut {
        std::unique_ptr<X11ShortcutGrab> grab;
        std::function<void()> handler;
    };

    Shortcut& shortcut(const QString& name);
    std::optional<QKeyCombination> keys(const QString& name) const;

    DefaultsStore& store_;
    QHash<QString, QString> defaults_;
    std::map<QString, Shortcut> shortcuts_;
};
