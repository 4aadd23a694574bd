#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class AppNavigator;
class DefaultsStore;
class ModelDownloadService;

// Takes a user who has no speech model yet to the Models page's speech tab, the first time the
// main window comes up that way; "hasShownModelPrompt" keeps it from happening again. What is on
// disk is known only once the download service has scanned it, so a window shown before that is
// looked at again when the scan is done.
class FirstModelRedirect : public QObject {
    Q_OBJECT

public:
    static inline const QString hasShownModelPromptKey = QStringLiteral("hasShownModelPrompt");

    FirstModelRedirect(ModelDownloadService& downloads, DefaultsStore& defaults, AppNavigator& navigator,
                       QObject* parent = nullptr);

    static bool hasAnyModelDownloaded(const QHash<QString, double>& downloadProgress);
    static bool shouldRedirect(bool hasAnyModelDownloaded, bool hasShownModelPrompt);

    // Called each time the main view comes into view.
    void mainViewAppeared();

private:
    void run();

    ModelDownloadService& downloads_;
    DefaultsStore& defaults_;
    AppNavigator& navigator_;
    bool waitsForScan_ = false;
};
