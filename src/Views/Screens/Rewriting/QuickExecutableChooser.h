#pragma once

#include "Views/Screens/Rewriting/ExecutableChooser.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class QQmlEngine;
class QQuickWindow;
class QWindow;

// The desktop's file dialog, through Qt Quick's FileDialog: one existing file, confirmed with
// "Choose". The dialog does not block; a new request closes one still open. It belongs to the
// window the user is working in; without one it gets a window of its own, since the dialog
// drawn by Qt Quick itself needs a window to be drawn in.
class QuickExecutableChooser : public QObject, public ExecutableChooser {
    Q_OBJECT

public:
    explicit QuickExecutableChooser(QObject* parent = nullptr);
    ~QuickExecutableChooser() override;
    static QuickExecutableChooser& shared();

    void choose(const Request& request, std::function<void(const QString& path)> chosen) override;

    // Called by the dialog when the user confirms a file, or cancels.
    Q_INVOKABLE void accept(const QUrl& file);
    Q_INVOKABLE void reject();

private:
    QWindow* hostWindow(const QString& title);

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> ownWindow_;
    QPointer<QObject> dialog_;
    std::function<void(const QString&)> chosen_;
};
