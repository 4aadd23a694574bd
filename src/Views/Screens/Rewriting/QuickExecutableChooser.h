#pragma once

#include "Views/Screens/Rewriting/ExecutableChooser.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class QQmlEngine;

// The desktop's file dialog, through Qt Quick's FileDialog: one existing file, confirmed with
// "Choose". The dialog does not block; a new request closes one still open.
class QuickExecutableChooser : public QObject, public ExecutableChooser {
    Q_OBJECT

public:
    explicit QuickExecutableChooser(QObject* parent = nullptr);
    ~QuickExecutableChooser() override;
    static QuickExecutableChooser& shared();

    void choose(const Request& request, std::function<void(const QString& path)> chosen) override;

    // Called by the dialog when the user confirms a file.
    Q_INVOKABLE void accept(const QUrl& file);

private:
    std::unique_ptr<QQmlEngine> engine_;
    QPointer<QObject> dialog_;
    std::function<void(const QString&)> chosen_;
};
