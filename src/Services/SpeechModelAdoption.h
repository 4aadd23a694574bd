#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class DefaultsStore;
class ModelDownloadService;

// Makes a speech model the selected one when its download finishes, unless the user chose
// another model while it ran. One watch at most, for the download started last; it outlives
// whatever started it, and ends when that download completes, fails or is cancelled.
//
//     SpeechModelAdoption::shared().useWhenDownloaded(variant, ModelDownloadService::shared(), defaults);
//     ModelDownloadService::shared().downloadModel(variant);
//
// Arm the watch before starting the download: a download it never saw running has not stopped.
// Main thread only.
class SpeechModelAdoption : public QObject {
    Q_OBJECT

public:
    static SpeechModelAdoption& shared();

    // Ends any earlier watch.
    void useWhenDownloaded(const QString& variant, ModelDownloadService& downloads, DefaultsStore& defaults);
    // The variant waited for; none once the watch has ended.
    std::optional<QString> watchedVariant() const;
    // Ends the watch without adopting anything.
    void reset();

private:
    struct Watch;

    // Progress arrives queued behind the service's own bookkeeping, so a download that has
    // just failed no longer counts as under way when it is looked at.
    void check(const std::shared_ptr<Watch>& watch);
    void end();

    std::shared_ptr<Watch> pending_;
};
