#pragma once

#include <QString>
#include <functional>

// The global keyboard shortcuts the user records: a key-down handler for a named shortcut, and
// switching named shortcuts on and off. The registrar keeps the user's choice of keys itself.
// Main thread only; handlers run there.
class DraftShortcutRegistrar {
public:
    virtual ~DraftShortcutRegistrar() = default;

    virtual void onKeyDown(const QString& name, std::function<void()> handler) = 0;
    virtual void enable(const QString& name) = 0;
    virtual void disable(const QString& name) = 0;
};
