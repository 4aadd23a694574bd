#include "Platform/X11/X11ShortcutRegistrar.h"

#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"

#include <QKeySequence>

X11ShortcutRegistrar::X11ShortcutRegistrar(DefaultsStore& store, QHash<QString, QString> defaults, QObject* parent)
    : QObject(parent)
    , store_(store)
    , defaults_(std::move(defaults))
{
}

X11ShortcutRegistrar::Shortcut& X11ShortcutRegistrar::shortcut(const QString& name)
{
    Shortcut& entry = shortcuts_[name];
    if (!entry.grab) {
        entry.grab = std::make_unique<X11ShortcutGrab>();
        connect(entry.grab.get(), &X11ShortcutGrab::pressed, this, [this, name] {
            if (const auto& handler = shortcuts_[name].handler) {
                handler();
            }
        });
        connect(entry.grab.get(), &X11ShortcutGrab::grabbedChanged, this,
                [this, name] { emit registrationChanged(name); });
    }
    return entry;
}

void X11ShortcutRegistrar::onKeyDown(const QString& name, std::function<void()> handler)
{
    shortcut(name).handler = std::move(handler);
}

std::optional<QKeyCombination> X11ShortcutRegistrar::keys(const QString& name) const
{
    const QString text = store_.stringValue(name).value_or(defaults_.value(name));
    const QKeySequence sequence(text, QKeySequence::PortableText);
    if (sequence.isEmpty()) {
        return std::nullopt;
    }
    return sequence[0];
}

void X11ShortcutRegistrar::enable(const QString& name)
{
    const auto combination = keys(name);
    const bool before = isRegistered(name);
    if (!shortcut(name).grab->grab(combination) && combination) {
        AppLogger::warning(QStringLiteral("The shortcut ") + name + QStringLiteral(" is not registered"),
                           AppLogger::hotkeys());
    }
    if (before != isRegistered(name)) {
        emit registrationChanged(name);
    }
}

void X11ShortcutRegistrar::disable(const QString& name)
{
    const auto found = shortcuts_.find(name);
    if (found == shortcuts_.end() || !found->second.grab->isGrabbed()) {
        return;
    }
    found->second.grab->grab(std::nullopt);
    emit registrationChanged(name);
}

bool X11ShortcutRegistrar::isRegistered(const QString& name) const
{
    const auto found = shortcuts_.find(name);
    return found != shortcuts_.end() && found->second.grab->isGrabbed();
}
